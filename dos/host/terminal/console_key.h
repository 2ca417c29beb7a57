// The keys of a Windows console from its key events, as the line editor
// knows them: the same keys that key_decoder.h makes of a terminal's bytes.
// Plain data in and out, so that the decoding is the same code everywhere.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/terminal/key_decoder.h"

#include <cstdint>
#include <optional>

namespace dos::host {

// The fields of a key event (KEY_EVENT_RECORD) that say which key it is.
struct ConsoleKeyEvent {
    bool key_down;
    uint16_t virtual_key; // VK_...
    char16_t character;   // the UTF-16 unit typed, 0 for none
};

// The Windows virtual-key codes the console's keys come with.
namespace virtual_key {
inline constexpr uint16_t back = 0x08;
inline constexpr uint16_t tab = 0x09;
inline constexpr uint16_t enter = 0x0D;
inline constexpr uint16_t escape = 0x1B;
inline constexpr uint16_t page_up = 0x21;
inline constexpr uint16_t page_down = 0x22;
inline constexpr uint16_t end = 0x23;
inline constexpr uint16_t home = 0x24;
inline constexpr uint16_t left = 0x25;
inline constexpr uint16_t up = 0x26;
inline constexpr uint16_t right = 0x27;
inline constexpr uint16_t down = 0x28;
inline constexpr uint16_t insert = 0x2D;
inline constexpr uint16_t del = 0x2E;
inline constexpr uint16_t f1 = 0x70;
inline constexpr uint16_t f12 = 0x7B;
} // namespace virtual_key

// The editor's key for a key press: the named keys by their virtual key,
// Esc, Backspace and Enter as their bytes (a console may give them no
// character, or DEL for Backspace), a typed character as its byte in the
// code page (Refused when the page lacks it; a control character such as
// Ctrl-Z, 1Ah, as it is). None for a release and for a key that types
// nothing (a shift key alone).
std::optional<Key> console_key(const ConsoleKeyEvent& event, const CodePageTable& page);

} // namespace dos::host
