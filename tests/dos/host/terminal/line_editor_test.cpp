/*
 * Drives LineEditor key by key and compares both what it echoes to the screen and what it stores
 * in the input block. A block starts with its capacity and a character count, then holds the text
 * and a CR; the line already in it serves as the template that the function keys copy from. The
 * editor is built from the block, press is called until it reports Finished or Break, and store
 * then writes the finished line back. Most behaviour sits in one table of cases; separate tests
 * cover Ctrl-C, template validity and a small capacity.
 */
#include "dos/host/terminal/line_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using dos::host::EditOutcome;
using dos::host::Key;
using dos::host::KeyName;
using dos::host::LineEditor;

Key named(KeyName name) {
    return Key{name, 0};
}
// The cast keeps code-page characters such as 82h in the range 0 to 255 where char is signed.
Key byte(char c) {
    return Key{KeyName::Byte, static_cast<uint8_t>(c)};
}

// Keys written as text: each byte is a plain key, and these stand for
// named keys.
const Key F1 = named(KeyName::F1);
const Key F2 = named(KeyName::F2);
const Key F3 = named(KeyName::F3);
const Key F4 = named(KeyName::F4);
const Key F5 = named(KeyName::F5);
const Key F6 = named(KeyName::F6);
const Key Ins = named(KeyName::Insert);
const Key Del = named(KeyName::Delete);
const Key Left = named(KeyName::Left);
const Key Right = named(KeyName::Right);
// Stands for typed input that has no character in the code page: it rings the bell and adds
// nothing to the line.
const Key Refused = named(KeyName::Refused);

// Both constructors are implicit on purpose, so that a call to concat can mix strings and braced
// lists of named keys: {"12", {Left}, "3\r"} becomes five keys, 1, 2, Left, 3 and CR.
struct Keys {
    std::vector<Key> keys;
    Keys(std::initializer_list<Key> list) : keys(list) {}
    Keys(const char* text) {
        // The text ends at its first NUL, so a NUL key cannot be written this way.
        for (const char* p = text; *p != 0; ++p) {
            keys.push_back(byte(*p));
        }
    }
};

std::vector<Key> concat(std::initializer_list<Keys> parts) {
    std::vector<Key> all;
    for (const Keys& part : parts) {
        all.insert(all.end(), part.keys.begin(), part.keys.end());
    }
    return all;
}

using Block = std::array<uint8_t, 129>;

// A block of capacity 127 that holds previous as its last line, or a block
// with no valid template when previous is empty.
Block block_with(const std::optional<std::string>& previous) {
    // The 129 bytes are two header bytes plus the capacity of 127. The EEh filling makes stray
    // writes visible when whole blocks are compared. It also makes the template invalid when there
    // is no previous line: the count then reads 238, more than the capacity. A previous line may
    // have at most 126 characters, whose CR lands in the last byte.
    Block block{};
    block.fill(0xEE);
    block[0] = 127;
    if (previous) {
        block[1] = static_cast<uint8_t>(previous->size());
        std::copy(previous->begin(), previous->end(), block.begin() + 2);
        block[2 + previous->size()] = '\r';
    }
    return block;
}

struct Case {
    const char* name;
    std::optional<std::string> previous; // the template left in the block
    // Screen column where input begins, after any prompt; tab stops and the indent after Esc or F5
    // depend on it.
    int start_column;
    std::vector<Key> keys;
    // Everything sent to the screen over all the keys, including the blanks drawn for a tab and
    // the sequences that erase.
    std::string echo;
    std::string line; // stored before the CR
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": previous "
        << (c.previous ? ::testing::PrintToString(*c.previous) : std::string("none"))
        << ", start column " << c.start_column << ", keys";
    // Runs of plain bytes as strings, named keys by their number in KeyName.
    std::string run;
    // Writes out the plain bytes gathered so far. It runs before each named key and once after the
    // loop, so the keys print in the order pressed and a trailing run is not lost.
    const auto flush = [&] {
        if (!run.empty()) {
            *os << ' ' << ::testing::PrintToString(run);
            run.clear();
        }
    };
    for (const Key& key : c.keys) {
        if (key.name == KeyName::Byte) {
            run.push_back(static_cast<char>(key.byte));
        } else {
            flush();
            *os << " <key " << static_cast<int>(key.name) << '>';
        }
    }
    flush();
    *os << ", echo " << ::testing::PrintToString(c.echo) << ", line "
        << ::testing::PrintToString(c.line);
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string times(const std::string& s, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) {
        all += s;
    }
    return all;
}
// Erases one screen column: step back, overwrite with a blank, step back again.
const std::string rub = "\b \b";

// One flat table of cases.
// NOLINTNEXTLINE(readability-function-size)
std::vector<Case> cases() {
    // Echo and line differ wherever a key draws something other than its own byte. A tab from
    // column 12 draws 4 blanks to reach 16 but stores one byte, and erasing it takes 4 rubs; a
    // control character shows as two columns, so it takes 2. The template position moves along
    // with the typing: with "hello", F2 then l copies "he", the typed l passes over the first l,
    // and F3 adds "lo". Capacity counts the CR, so 127 leaves room for 126 characters.
    return {
        {"plain characters", std::nullopt, 12, concat({"abc\r"}), "abc\r", "abc"},
        {"LF ends the line too", std::nullopt, 12, concat({"ab\n"}), "ab\r", "ab"},
        {"empty line", std::nullopt, 12, concat({"\r"}), "\r", ""},
        {"backspace 08h", std::nullopt, 12, concat({"12\b3\r"}), "12" + rub + "3\r", "13"},
        {"backspace 7Fh", std::nullopt, 12,
         concat({"12\x7f"
                 "3\r"}),
         "12" + rub + "3\r", "13"},
        {"left arrow erases", std::nullopt, 12, concat({"12", {Left}, "3\r"}), "12" + rub + "3\r",
         "13"},
        {"backspace on an empty line does nothing", std::nullopt, 12,
         concat({"\b\x7f", {Left}, "\r"}), "\r", ""},
        {"control characters in caret form", std::nullopt, 12, concat({"\x01\x1c\r"}), "^A^\\\r",
         "\x01\x1c"},
        {"backspace erases a caret pair whole", std::nullopt, 12, concat({"a\x01\b\r"}),
         "a^A" + rub + rub + "\r", "a"},
        {"Ctrl-Z", std::nullopt, 12, concat({"12\x1a\r"}), "12^Z\r", "12\x1a"},
        {"Ctrl-D at the start counts as Ctrl-Z", std::nullopt, 12, concat({"\x04\r"}), "^Z\r",
         "\x1a"},
        {"Ctrl-D later is a control character", std::nullopt, 12, concat({"a\x04\r"}), "a^D\r",
         "a\x04"},
        {"backspace erases one code-page character, one byte", std::nullopt, 12,
         concat({"a\x82\x82\xb3\b\b\r"}), "a\x82\x82\xb3" + rub + rub + "\r", "a\x82"},
        {"a code-page character takes one column", std::nullopt, 0, concat({"\x82\x8a\tx\r"}),
         "\x82\x8a" + blanks(6) + "x\r", "\x82\x8a\tx"},
        {"F1 and F3 copy code-page characters whole", std::optional<std::string>("\x82\x8a\xb3"),
         12, concat({{F1}, "\b", {F3}, "\r"}), "\x82" + rub + "\x82\x8a\xb3\r", "\x82\x8a\xb3"},
        {"a character the code page lacks rings the bell", std::nullopt, 12,
         concat({"a", {Refused}, "b\r"}),
         "a\x07"
         "b\r",
         "ab"},
        {"TAB to the next multiple of 8", std::nullopt, 12, concat({"\tx\r"}), blanks(4) + "x\r",
         "\tx"},
        {"TAB from column 0", std::nullopt, 0, concat({"ab\tc\r"}), "ab" + blanks(6) + "c\r",
         "ab\tc"},
        {"TAB at a multiple of 8 takes 8", std::nullopt, 16, concat({"\t\r"}), blanks(8) + "\r",
         "\t"},
        {"backspace erases a tab's columns", std::nullopt, 12, concat({"\t\b\r"}),
         blanks(4) + times(rub, 4) + "\r", ""},
        {"Esc cancels and indents to the start column", std::nullopt, 12,
         concat({"ab\x1b"
                 "c\r"}),
         "ab\\\r\n" + blanks(12) + "c\r", "c"},
        {"Esc keeps the template", std::optional<std::string>("123"), 12,
         concat({"9\x1b", {F3}, "\r"}), "9\\\r\n" + blanks(12) + "123\r", "123"},
        {"F3 copies the rest", std::optional<std::string>("123"), 12, concat({{F3}, "\r"}), "123\r",
         "123"},
        {"F1 and the right arrow copy one each", std::optional<std::string>("123"), 12,
         concat({{F1, Right}, "\r"}), "12\r", "12"},
        {"F1 past the template's end copies nothing", std::optional<std::string>("1"), 12,
         concat({{F1, F1}, "\r"}), "1\r", "1"},
        {"overwrite: a typed character moves past one", std::optional<std::string>("hello"), 0,
         concat({"J", {F3}, "\r"}), "Jello\r", "Jello"},
        {"insert: a typed character does not move", std::optional<std::string>("hello"), 0,
         concat({{Ins}, "J", {F3}, "\r"}), "Jhello\r", "Jhello"},
        {"a template copy turns insertion off", std::optional<std::string>("hello"), 0,
         concat({{Ins, F1}, "X", {F3}, "\r"}), "hXllo\r", "hXllo"},
        {"Ins twice is overwrite again", std::optional<std::string>("hello"), 0,
         concat({{Ins, Ins}, "J", {F3}, "\r"}), "Jello\r", "Jello"},
        {"F2 copies up to the character", std::optional<std::string>("hello"), 0,
         concat({{F2}, "l", {F3}, "\r"}), "hello\r", "hello"},
        {"F2 stops before the character", std::optional<std::string>("hello"), 0,
         concat({{F2}, "l\r"}), "he\r", "he"},
        {"F2 searches after the current position", std::optional<std::string>("hello"), 0,
         concat({{F2}, "h\r"}), "\r", ""},
        {"F2 with a character not there copies nothing", std::optional<std::string>("hello"), 0,
         concat({{F2}, "z\r"}), "\r", ""},
        {"F2 then a key that is no character: the key counts", std::optional<std::string>("ab"), 0,
         concat({{F2, F3}, "\r"}), "ab\r", "ab"},
        {"F4 skips up to the character", std::optional<std::string>("hello"), 0,
         concat({{F4}, "l", {F3}, "\r"}), "llo\r", "llo"},
        {"F4 with a character not there skips nothing", std::optional<std::string>("hello"), 0,
         concat({{F4}, "z", {F3}, "\r"}), "hello\r", "hello"},
        {"Del skips one", std::optional<std::string>("hello"), 0, concat({{Del, F3}, "\r"}),
         "ello\r", "ello"},
        {"backspace moves back in the template", std::optional<std::string>("hello"), 0,
         concat({{F3}, "\b\b", {F3}, "\r"}), "hello" + rub + rub + "lo\r", "hello"},
        {"F5 makes the line the template", std::optional<std::string>("abc"), 12,
         concat({"xy", {F5, F3}, "\r"}), "xy@\r\n" + blanks(12) + "xy\r", "xy"},
        {"F6 puts a Ctrl-Z", std::nullopt, 12, concat({"1", {F6}, "\r"}), "1^Z\r", "1\x1a"},
        {"other keys are ignored", std::optional<std::string>("ab"), 12,
         concat({{named(KeyName::F7), named(KeyName::F12), named(KeyName::Up), named(KeyName::Down),
                  named(KeyName::Home), named(KeyName::End), named(KeyName::PageUp),
                  named(KeyName::Unknown)},
                 "x\r"}),
         "x\r", "x"},
        {"a block with no valid template", std::nullopt, 12, concat({{F3}, "\r"}), "\r", ""},
        {"the 127th character is refused with a bell", std::nullopt, 0,
         concat({Keys(std::string(126, 'x').c_str()), "y\r"}), std::string(126, 'x') + "\a\r",
         std::string(126, 'x')},
        {"template copies stop at the limit silently",
         std::optional<std::string>(std::string(126, 't')), 0, concat({{Ins}, "ab", {F3}, "\r"}),
         "ab" + std::string(124, 't') + "\r", "ab" + std::string(124, 't')},
    };
}

class LineEditorCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineEditorCases, EchoAndStoredLine) {
    const Case& c = GetParam();
    Block block = block_with(c.previous);
    LineEditor editor(block.data(), c.start_column);
    std::string echo;
    EditOutcome outcome = EditOutcome::Editing;
    for (const Key& key : c.keys) {
        // A key after the end of the line would mean that the case is written wrongly or the
        // editor stopped too early.
        ASSERT_EQ(outcome, EditOutcome::Editing) << "keys left after the line ended";
        outcome = editor.press(key, echo);
    }
    ASSERT_EQ(outcome, EditOutcome::Finished);
    EXPECT_EQ(echo, c.echo);

    editor.store(block.data());
    // The expected block starts again from the previous contents, so store may change only the
    // count, the line and its CR. Storing "he" over "hello" must leave the old l, o and CR after
    // the new CR. Comparing whole blocks also shows any change to the capacity byte.
    Block expected = block_with(c.previous);
    expected[1] = static_cast<uint8_t>(c.line.size());
    std::copy(c.line.begin(), c.line.end(), expected.begin() + 2);
    expected[2 + c.line.size()] = '\r';
    EXPECT_EQ(block, expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique. Two titles that differ only in
                             // punctuation would therefore clash: every other character turns into
                             // an underscore.
                             std::string name;
                             for (const char* p = info.param.name; *p != 0; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// press appends to echo rather than replacing it, so the 4 typed first is still there. Unlike a
// finished line, which echoes only a CR, a break echoes CR and LF.
TEST(LineEditor, CtrlCBreaksWithCaretCAndLineEnd) {
    Block block = block_with(std::string("123"));
    LineEditor editor(block.data(), 12);
    std::string echo;
    EXPECT_EQ(editor.press(byte('4'), echo), EditOutcome::Editing);
    EXPECT_EQ(editor.press(byte('\x03'), echo), EditOutcome::Break);
    EXPECT_EQ(echo, "4^C\r\n");
}

// F2 waits for a character to search for. Ctrl-C must not be taken as that character, or the break
// would be lost.
TEST(LineEditor, CtrlCAfterF2StillBreaks) {
    Block block = block_with(std::string("123"));
    LineEditor editor(block.data(), 0);
    std::string echo;
    editor.press(F2, echo);
    EXPECT_EQ(editor.press(byte('\x03'), echo), EditOutcome::Break);
    EXPECT_EQ(echo, "^C\r\n");
}

TEST(LineEditor, TemplateValidity) {
    // A template counts only if its length is below the capacity and a CR follows the text. Three
    // characters in a capacity of 3 give 0, since the CR would not fit; a capacity of 4 gives 3.
    // An x in place of the CR also gives 0.
    struct Validity {
        uint8_t capacity;
        uint8_t count;
        uint8_t after;
        std::size_t length;
    };
    for (const Validity& v :
         {Validity{127, 3, '\r', 3}, Validity{127, 3, 'x', 0}, Validity{3, 3, '\r', 0},
          Validity{4, 3, '\r', 3}, Validity{127, 0, '\r', 0}}) {
        Block block{};
        block[0] = v.capacity;
        block[1] = v.count;
        block[2 + v.count] = v.after;
        EXPECT_EQ(dos::host::template_length(block.data()), v.length)
            << int(v.capacity) << " " << int(v.count) << " " << int(v.after);
    }
}

// A capacity of 3 holds two characters and the CR, so c is refused with a bell and the CR still
// ends the line.
TEST(LineEditor, SmallCapacityLimitsTheLine) {
    Block block{};
    block[0] = 3;
    LineEditor editor(block.data(), 0);
    std::string echo;
    for (char c : std::string("abc\r")) {
        editor.press(byte(c), echo);
    }
    EXPECT_EQ(echo, "ab\a\r");
    editor.store(block.data());
    // Capacity, count, a, b and CR. The literal is split because a and b are hex digits and would
    // otherwise join the escape before them.
    EXPECT_EQ(std::string(block.begin(), block.begin() + 5), std::string("\x03\x02"
                                                                         "ab\r"));
}

} // namespace
