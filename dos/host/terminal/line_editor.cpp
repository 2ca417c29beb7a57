/*
 * Turns each key into a change of the line and the echo that keeps the screen in step. press deals
 * first with Ctrl-C and with a character awaited after F2 or F4, then passes bytes to press_byte
 * and other keys to press_named. Characters enter the line through add, which notes the column
 * each one starts at so that erase_last can wipe its whole width. The template position moves
 * along with typing, copying and erasing, so a later copy resumes from there.
 */
#include "dos/host/terminal/line_editor.h"

#include <algorithm>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint8_t ctrl_c = 0x03;
constexpr uint8_t ctrl_d = 0x04;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t tab = 0x09;
constexpr uint8_t line_feed = 0x0A;
constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t ctrl_z = 0x1A;
constexpr uint8_t rubout = 0x7F;
constexpr uint8_t bell = 0x07;

constexpr bool shown_in_caret_form(uint8_t byte) {
    return byte < 0x20 || byte == rubout;
}

} // namespace

std::size_t template_length(const uint8_t* block) {
    const uint8_t count = block[1];
    // The count is tested first to keep the CR lookup inside the block: with capacity 5, a count
    // of 4 reads block[6], the last of its 7 bytes.
    if (count < block[0] && block[2 + count] == carriage_return) {
        return count;
    }
    return 0;
}

// One place is kept for the CR, so capacity 5 takes 4 characters. Zero is handled apart because 0
// - 1u would wrap to a huge room.
LineEditor::LineEditor(const uint8_t* block, int start_column)
    : room_(block[0] == 0 ? 0 : block[0] - 1u), start_column_(start_column), column_(start_column) {
    template_count_ = template_length(block);
    std::memcpy(template_.data(), block + 2, template_count_);
}

EditOutcome LineEditor::press(Key key, std::string& echo) {
    // Tested before the pending search, so Ctrl-C is never taken as the character F2 or F4 waits
    // for.
    if (key.name == KeyName::Byte && key.byte == ctrl_c) {
        pending_ = Pending::None;
        echo += "^C\r\n";
        return EditOutcome::Break;
    }
    if (pending_ != Pending::None) {
        const Pending pending = pending_;
        pending_ = Pending::None;
        // A byte is used up by the search even when the template lacks it; a named key cancels the
        // search and then acts as usual.
        if (key.name == KeyName::Byte) {
            const std::size_t found = find_in_template(key.byte);
            if (found != template_count_) {
                if (pending == Pending::CopyUpTo) {
                    copy_from_template(found, echo);
                } else {
                    template_position_ = found;
                }
            }
            return EditOutcome::Editing;
        }
    }
    if (key.name == KeyName::Byte) {
        return press_byte(key.byte, echo);
    }
    press_named(key.name, echo);
    return EditOutcome::Editing;
}

EditOutcome LineEditor::press_byte(uint8_t byte, std::string& echo) {
    switch (byte) {
    case carriage_return:
    case line_feed:
        echo += '\r';
        return EditOutcome::Finished;
    case backspace:
    case rubout:
        erase_last(echo);
        return EditOutcome::Editing;
    case escape:
        restart('\\', echo);
        return EditOutcome::Editing;
    case ctrl_d:
        // The Unix end-of-input key counts as Ctrl-Z at the start of a line.
        type(count_ == 0 ? ctrl_z : ctrl_d, echo);
        return EditOutcome::Editing;
    default:
        type(byte, echo);
        return EditOutcome::Editing;
    }
}

void LineEditor::press_named(KeyName name, std::string& echo) {
    switch (name) {
    case KeyName::F1:
    case KeyName::Right:
        // At the template's end the target equals the position, so nothing is copied.
        copy_from_template(std::min(template_position_ + 1, template_count_), echo);
        break;
    case KeyName::F2:
        pending_ = Pending::CopyUpTo;
        break;
    case KeyName::F3:
        copy_from_template(template_count_, echo);
        break;
    case KeyName::F4:
        pending_ = Pending::SkipUpTo;
        break;
    case KeyName::Delete:
        if (template_position_ < template_count_) {
            ++template_position_;
        }
        break;
    case KeyName::Insert:
        inserting_ = !inserting_;
        break;
    case KeyName::F5:
        // Must come before restart, which sets count_ to zero.
        std::memcpy(template_.data(), line_.data(), count_);
        template_count_ = count_;
        restart('@', echo);
        break;
    case KeyName::F6:
        type(ctrl_z, echo);
        break;
    case KeyName::Left:
        erase_last(echo);
        break;
    case KeyName::Refused:
        echo += static_cast<char>(bell);
        break;
    default:
        break;
    }
}

// Appends byte to the line with its echo; false when the line is full.
bool LineEditor::add(uint8_t byte, std::string& echo) {
    if (count_ >= room_) {
        return false;
    }
    columns_before_[count_] = column_;
    line_[count_++] = byte;
    if (byte == tab) {
        // From column 10 this gives 16, so six spaces; from column 8 also 16, a full eight.
        const int next = (column_ / 8 + 1) * 8;
        echo.append(static_cast<std::size_t>(next - column_), ' ');
        column_ = next;
    } else if (shown_in_caret_form(byte)) {
        echo += '^';
        // Flipping bit 6 gives the caret letter: 1Ah becomes 5Ah, 'Z', and 7Fh becomes 3Fh, '?'.
        echo += static_cast<char>(byte ^ 0x40);
        column_ += 2;
    } else {
        // A byte from 80h is one character of the code page, shown as one.
        echo += static_cast<char>(byte);
        ++column_;
    }
    return true;
}

void LineEditor::type(uint8_t byte, std::string& echo) {
    if (!add(byte, echo)) {
        echo += static_cast<char>(bell);
        return;
    }
    // Overtyping passes one template character for each typed one; insert mode leaves them for a
    // later copy.
    if (!inserting_ && template_position_ < template_count_) {
        ++template_position_;
    }
}

void LineEditor::erase_last(std::string& echo) {
    if (count_ == 0) {
        return;
    }
    const std::size_t first = count_ - 1;
    const int before = columns_before_[first];
    // One round clears one column, so a tab that went from column 10 to 16 takes six.
    for (int i = before; i < column_; ++i) {
        echo += "\b \b";
    }
    column_ = before;
    // The position is unsigned: the min stops it at zero when inserted characters are erased.
    template_position_ -= std::min(template_position_, count_ - first);
    count_ = first;
}

// Copies template characters from the current position up to (not
// including) up_to, as far as the line has room.
void LineEditor::copy_from_template(std::size_t up_to, std::string& echo) {
    // A full line ends the copy without a bell, and the position stays on the first character not
    // copied.
    while (template_position_ < up_to && add(template_[template_position_], echo)) {
        ++template_position_;
    }
    inserting_ = false;
}

// The next occurrence of byte after the current template position, or the
// template's length when there is none.
std::size_t LineEditor::find_in_template(uint8_t byte) const {
    // Starts past the current character so that repeated searches advance: in "abcabc" at position
    // 0, 'a' is found at 3.
    for (std::size_t i = template_position_ + 1; i < template_count_; ++i) {
        if (template_[i] == byte) {
            return i;
        }
    }
    return template_count_;
}

// Esc and F5: the mark, a new screen line indented to where the input
// began, and an empty line over the template.
void LineEditor::restart(char mark, std::string& echo) {
    echo += mark;
    echo += "\r\n";
    echo.append(static_cast<std::size_t>(start_column_), ' ');
    column_ = start_column_;
    count_ = 0;
    template_position_ = 0;
    inserting_ = false;
}

void LineEditor::store(uint8_t* block) const {
    block[1] = static_cast<uint8_t>(count_);
    std::memcpy(block + 2, line_.data(), count_);
    // count_ is at most the capacity less one, so the CR fits, and template_length can accept this
    // line on the next read.
    block[2 + count_] = carriage_return;
}

} // namespace dos::host
