/*
 * Feeds single console events to console_key and compares the result with the key the editor
 * should see. Each table row holds a code page, an event (pressed or not, virtual key, UTF-16
 * character) and the expected key, and the parameterized test runs once per row. The result has
 * three forms: a named key with byte 0, a Byte key carrying a code page byte, or no key. A
 * character that the code page lacks is a key named Refused, which is distinct from no key.
 */
#include "dos/host/terminal/console_key.h"

#include "dos/host/codepage/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using dos::host::console_key;
using dos::host::ConsoleKeyEvent;
using dos::host::Key;
using dos::host::KeyName;
namespace vk = dos::host::virtual_key;

struct Case {
    std::string what;
    // Must be a page that find_code_page knows, since the test dereferences its result directly.
    uint16_t code_page;
    ConsoleKeyEvent event;
    std::optional<Key> key; // none: the event is no key for the editor
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failure then shows the row's label instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ConsoleKeys : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleKeys, EachEventIsTheEditorsKey) {
    const Case& c = GetParam();
    const std::optional<Key> key = console_key(c.event, *dos::host::find_code_page(c.code_page));
    // Stops here on a mismatch, because the comparisons below dereference both optionals after
    // testing only one.
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (key) {
        EXPECT_EQ(key->name, c.key->name);
        EXPECT_EQ(key->byte, c.key->byte);
    }
}

// For these keys the character decides the result, not the code: vk_a gives 'a' or 'A', and
// vk_oem_7 carries an accented letter, a box line and the euro sign in turn. With character 0, as
// for Shift alone, there is no key.
constexpr uint16_t vk_shift = 0x10;
constexpr uint16_t vk_a = 0x41;
constexpr uint16_t vk_z = 0x5A;
constexpr uint16_t vk_numpad1 = 0x61;
constexpr uint16_t vk_oem_7 = 0xDE;

// The virtual key is weighed before the character for named keys: 7Fh with Delete is still Delete,
// while 7Fh with Backspace becomes byte 08h. Surrogate halves arrive as separate events, and each
// is refused by itself.
const Case cases[] = {
    // The named keys by their virtual keys, whatever character comes.
    {"Up", 437, {true, vk::up, 0}, Key{KeyName::Up, 0}},
    {"Down", 437, {true, vk::down, 0}, Key{KeyName::Down, 0}},
    {"Left", 437, {true, vk::left, 0}, Key{KeyName::Left, 0}},
    {"Right", 437, {true, vk::right, 0}, Key{KeyName::Right, 0}},
    {"Home", 437, {true, vk::home, 0}, Key{KeyName::Home, 0}},
    {"End", 437, {true, vk::end, 0}, Key{KeyName::End, 0}},
    {"Insert", 437, {true, vk::insert, 0}, Key{KeyName::Insert, 0}},
    {"Delete", 437, {true, vk::del, 0}, Key{KeyName::Delete, 0}},
    {"Delete with DEL", 437, {true, vk::del, 0x7F}, Key{KeyName::Delete, 0}},
    {"PageUp", 437, {true, vk::page_up, 0}, Key{KeyName::PageUp, 0}},
    {"PageDown", 437, {true, vk::page_down, 0}, Key{KeyName::PageDown, 0}},
    {"F1", 437, {true, vk::f1, 0}, Key{KeyName::F1, 0}},
    {"F2", 437, {true, 0x71, 0}, Key{KeyName::F2, 0}},
    {"F3", 437, {true, 0x72, 0}, Key{KeyName::F3, 0}},
    {"F4", 437, {true, 0x73, 0}, Key{KeyName::F4, 0}},
    {"F5", 437, {true, 0x74, 0}, Key{KeyName::F5, 0}},
    {"F12", 437, {true, vk::f12, 0}, Key{KeyName::F12, 0}},
    // Esc, Backspace and Enter as their bytes, with or without a
    // character (wine gives Esc none, and the terminal's DEL as Backspace).
    {"Esc without a character", 437, {true, vk::escape, 0}, Key{KeyName::Byte, 0x1B}},
    {"Esc", 437, {true, vk::escape, 0x1B}, Key{KeyName::Byte, 0x1B}},
    {"Backspace", 437, {true, vk::back, 0x08}, Key{KeyName::Byte, 0x08}},
    {"Backspace as DEL", 437, {true, vk::back, 0x7F}, Key{KeyName::Byte, 0x08}},
    {"Enter", 437, {true, vk::enter, u'\r'}, Key{KeyName::Byte, '\r'}},
    {"Tab", 437, {true, vk::tab, u'\t'}, Key{KeyName::Byte, '\t'}},
    // Typed characters: ASCII as it is, control characters as they come.
    {"a", 437, {true, vk_a, u'a'}, Key{KeyName::Byte, 'a'}},
    {"Shift-A", 437, {true, vk_a, u'A'}, Key{KeyName::Byte, 'A'}},
    {"Ctrl-Z", 437, {true, vk_z, 0x1A}, Key{KeyName::Byte, 0x1A}},
    {"numeric keypad 1", 437, {true, vk_numpad1, u'1'}, Key{KeyName::Byte, '1'}},
    // Beyond ASCII: the character's byte in the code page, or refused.
    {"e acute in 437", 437, {true, vk_oem_7, u'\u00e9'}, Key{KeyName::Byte, 0x82}},
    {"e acute in 850", 850, {true, vk_oem_7, u'\u00e9'}, Key{KeyName::Byte, 0x82}},
    {"a box line in 437", 437, {true, vk_oem_7, u'\u2500'}, Key{KeyName::Byte, 0xC4}},
    {"euro sign, not in 437", 437, {true, vk_oem_7, u'\u20ac'}, Key{KeyName::Refused, 0}},
    {"high surrogate", 437, {true, 0, 0xD83D}, Key{KeyName::Refused, 0}},
    {"low surrogate", 437, {true, 0, 0xDE00}, Key{KeyName::Refused, 0}},
    // No key: a release, a modifier alone.
    {"release of a", 437, {false, vk_a, u'a'}, std::nullopt},
    {"release of Up", 437, {false, vk::up, 0}, std::nullopt},
    {"Shift alone", 437, {true, vk_shift, 0}, std::nullopt},
};

// Tests are numbered by row, so a row inserted in the middle shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(Events, ConsoleKeys, ::testing::ValuesIn(cases));

} // namespace
