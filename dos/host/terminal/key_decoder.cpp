#include "dos/host/terminal/key_decoder.h"

namespace dos::host {

namespace {

// A sequence longer than this is garbage: it is dropped as Unknown.
constexpr std::size_t longest_sequence = 32;

constexpr bool parameter_byte(uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
constexpr bool intermediate_byte(uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
constexpr bool final_byte(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

constexpr Key named(KeyName name) {
    return Key{name, 0};
}

// The key of a letter final byte, shared by the CSI and SS3 forms.
KeyName letter_key(uint8_t final) {
    switch (final) {
    case 'A':
        return KeyName::Up;
    case 'B':
        return KeyName::Down;
    case 'C':
        return KeyName::Right;
    case 'D':
        return KeyName::Left;
    case 'H':
        return KeyName::Home;
    case 'F':
        return KeyName::End;
    case 'P':
        return KeyName::F1;
    case 'Q':
        return KeyName::F2;
    case 'R':
        return KeyName::F3;
    case 'S':
        return KeyName::F4;
    default:
        return KeyName::Unknown;
    }
}

// The key of "CSI number ~" (xterm, VT220; rxvt also ends in ^, $ or @).
KeyName numbered_key(int number) {
    switch (number) {
    case 1:
    case 7:
        return KeyName::Home;
    case 2:
        return KeyName::Insert;
    case 3:
        return KeyName::Delete;
    case 4:
    case 8:
        return KeyName::End;
    case 5:
        return KeyName::PageUp;
    case 6:
        return KeyName::PageDown;
    case 11:
        return KeyName::F1;
    case 12:
        return KeyName::F2;
    case 13:
        return KeyName::F3;
    case 14:
        return KeyName::F4;
    case 15:
        return KeyName::F5;
    case 17:
        return KeyName::F6;
    case 18:
        return KeyName::F7;
    case 19:
        return KeyName::F8;
    case 20:
        return KeyName::F9;
    case 21:
        return KeyName::F10;
    case 23:
        return KeyName::F11;
    case 24:
        return KeyName::F12;
    default:
        return KeyName::Unknown;
    }
}

struct Sequence {
    std::size_t end;       // index past the final byte, 0 if not there yet
    bool broken;           // a byte that has no place in a sequence
    std::size_t broken_at; // where that byte is
    bool private_marker;   // parameters starting with < = > ?
    bool intermediates;    // intermediate bytes before the final
    int first_number;      // the first parameter, -1 if none
};

// Scans parameters, intermediates and the final byte from bytes[from].
Sequence scan(const uint8_t* bytes, std::size_t n, std::size_t from) {
    Sequence s{0, false, 0, false, false, -1};
    std::size_t i = from;
    if (i < n && bytes[i] >= 0x3C && bytes[i] <= 0x3F) {
        s.private_marker = true;
    }
    bool in_first = true;
    for (; i < n; ++i) {
        const uint8_t b = bytes[i];
        if (parameter_byte(b) && !s.intermediates) {
            if (b >= '0' && b <= '9' && in_first && !s.private_marker) {
                const int digit = b - '0';
                s.first_number = s.first_number < 0 ? digit : s.first_number * 10 + digit;
                if (s.first_number > 9999) {
                    s.first_number = 9999;
                }
            } else {
                in_first = false;
            }
        } else if (final_byte(b) || (b == '$' && !s.intermediates)) {
            // rxvt ends shifted keys in "$", which is otherwise an
            // intermediate byte.
            s.end = i + 1;
            return s;
        } else if (intermediate_byte(b)) {
            s.intermediates = true;
        } else {
            s.broken = true;
            s.broken_at = i;
            return s;
        }
    }
    return s;
}

DecodedKey csi_key(const uint8_t* bytes, std::size_t n, bool complete) {
    // The Linux console's F1 to F5: ESC [ [ A .. E.
    if (n >= 3 && bytes[2] == '[') {
        if (n == 3) {
            return complete ? DecodedKey{named(KeyName::Unknown), 3}
                            : DecodedKey{named(KeyName::Unknown), 0};
        }
        const uint8_t f = bytes[3];
        if (f >= 'A' && f <= 'E') {
            return {named(static_cast<KeyName>(static_cast<int>(KeyName::F1) + (f - 'A'))), 4};
        }
        return {named(KeyName::Unknown), 4};
    }
    const Sequence s = scan(bytes, n, 2);
    if (s.broken) {
        return {named(KeyName::Unknown), s.broken_at};
    }
    if (s.end == 0) {
        if (complete || n >= longest_sequence) {
            return {named(KeyName::Unknown), n};
        }
        return {named(KeyName::Unknown), 0};
    }
    if (s.private_marker || s.intermediates) {
        return {named(KeyName::Unknown), s.end};
    }
    const uint8_t final = bytes[s.end - 1];
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        return {named(s.first_number < 0 ? KeyName::Unknown : numbered_key(s.first_number)), s.end};
    }
    return {named(letter_key(final)), s.end};
}

DecodedKey ss3_key(const uint8_t* bytes, std::size_t n, bool complete) {
    const Sequence s = scan(bytes, n, 2);
    if (s.broken) {
        return {named(KeyName::Unknown), s.broken_at};
    }
    if (s.end == 0) {
        if (complete || n >= longest_sequence) {
            return {named(KeyName::Unknown), n};
        }
        return {named(KeyName::Unknown), 0};
    }
    if (s.private_marker || s.intermediates) {
        return {named(KeyName::Unknown), s.end};
    }
    return {named(letter_key(bytes[s.end - 1])), s.end};
}

} // namespace

DecodedKey decode_key(const uint8_t* bytes, std::size_t n, bool complete) {
    if (n == 0) {
        return {named(KeyName::Unknown), 0};
    }
    if (bytes[0] != escape) {
        return {Key{KeyName::Byte, bytes[0]}, 1};
    }
    if (n == 1) {
        return complete ? DecodedKey{Key{KeyName::Byte, escape}, 1}
                        : DecodedKey{Key{KeyName::Byte, escape}, 0};
    }
    if (bytes[1] == '[') {
        return csi_key(bytes, n, complete);
    }
    if (bytes[1] == 'O') {
        return ss3_key(bytes, n, complete);
    }
    // ESC and anything else: the Esc key, and the next byte on its own.
    return {Key{KeyName::Byte, escape}, 1};
}

} // namespace dos::host
