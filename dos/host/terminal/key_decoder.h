// The keys of a terminal from the bytes it sends: plain bytes, and the
// escape sequences of the common terminals (CSI and SS3 forms, with or
// without modifiers, and the Linux console's function keys).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host {

enum class KeyName : uint8_t {
    Byte, // a plain byte, Esc pressed alone included
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Unknown, // an escape sequence of no key named here, taken whole
    Refused, // a typed character the code page does not hold
};

struct Key {
    KeyName name;
    uint8_t byte; // for KeyName::Byte
};

struct DecodedKey {
    Key key;
    std::size_t used; // bytes taken; 0: the bytes so far begin a sequence
};

inline constexpr uint8_t escape = 0x1B;

// The first key in bytes[0..n). With complete false, a sequence that could
// go on asks for more bytes (used 0); with complete true (no more bytes came
// in time) a lone ESC is the Esc key and a cut-off sequence is Unknown.
DecodedKey decode_key(const uint8_t* bytes, std::size_t n, bool complete);

} // namespace dos::host
