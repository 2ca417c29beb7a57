/*
 * Collects one line across as many chunks as the input arrives in. The caller calls begin, then
 * take until done() or end_of_input, then store; only the CR flag outlives a line.
 */
#include "dos/host/terminal/pipe_line_input.h"

#include <cstring>

namespace dos::host {

namespace {
constexpr uint8_t tab = 0x09;
constexpr uint8_t ctrl_z = 0x1A;
constexpr uint8_t rubout = 0x7F;
} // namespace

void PipeLineReader::begin(uint8_t capacity) {
    count_ = 0;
    // Keeps one place for the CR: capacity 80 leaves 79 characters, while 0 and 1 leave none.
    room_ = capacity == 0 ? 0 : capacity - 1u;
    done_ = false;
}

std::size_t PipeLineReader::take(const uint8_t* bytes, std::size_t n, std::string& echo) {
    std::size_t used = 0;
    while (used < n && !done_) {
        const uint8_t byte = bytes[used++];
        // In a CR LF the line ends at the CR, so the LF is swallowed here by the next line's take.
        if (skip_line_feed_) {
            skip_line_feed_ = false;
            if (byte == '\n') {
                continue;
            }
        }
        if (byte == '\r' || byte == '\n') {
            skip_line_feed_ = byte == '\r';
            echo += '\r';
            done_ = true;
        } else if (count_ < room_) {
            chars_[count_++] = byte;
            // As the line editor echoes a typed key: control bytes other
            // than TAB in caret form, so that no control sequence in the
            // input reaches the screen.
            if ((byte < 0x20 && byte != tab) || byte == rubout) {
                echo += '^';
                // Flipping bit 6 gives the letter: 1Ah becomes 5Ah, "Z".
                echo += static_cast<char>(byte ^ 0x40);
            } else {
                echo += static_cast<char>(byte);
            }
        }
    }
    return used;
}

void PipeLineReader::end_of_input(std::string& echo) {
    // A full line gets no Ctrl-Z.
    if (count_ < room_) {
        chars_[count_++] = ctrl_z;
    }
    echo += '\r';
    done_ = true;
}

void PipeLineReader::store(uint8_t* block) const {
    // The count leaves out the CR.
    block[1] = static_cast<uint8_t>(count_);
    std::memcpy(block + 2, chars_.data(), count_);
    block[2 + count_] = '\r';
}

} // namespace dos::host
