#include "dos/host/terminal/console_key.h"

#include "dos/host/codepage/codepage.h"

namespace dos::host {

namespace {

// The named key of a virtual key, or Byte for none.
KeyName named_key(uint16_t vk) {
    switch (vk) {
    case virtual_key::up:
        return KeyName::Up;
    case virtual_key::down:
        return KeyName::Down;
    case virtual_key::right:
        return KeyName::Right;
    case virtual_key::left:
        return KeyName::Left;
    case virtual_key::home:
        return KeyName::Home;
    case virtual_key::end:
        return KeyName::End;
    case virtual_key::insert:
        return KeyName::Insert;
    case virtual_key::del:
        return KeyName::Delete;
    case virtual_key::page_up:
        return KeyName::PageUp;
    case virtual_key::page_down:
        return KeyName::PageDown;
    default:
        break;
    }
    if (vk >= virtual_key::f1 && vk <= virtual_key::f12) {
        return static_cast<KeyName>(static_cast<int>(KeyName::F1) + (vk - virtual_key::f1));
    }
    return KeyName::Byte;
}

// The byte of a key that a console may give no character, or another one.
int fixed_byte(uint16_t vk) {
    switch (vk) {
    case virtual_key::back:
        return 0x08;
    case virtual_key::tab:
        return '\t';
    case virtual_key::enter:
        return '\r';
    case virtual_key::escape:
        return escape;
    default:
        return -1;
    }
}

} // namespace

std::optional<Key> console_key(const ConsoleKeyEvent& event, const CodePageTable& page) {
    if (!event.key_down) {
        return std::nullopt;
    }
    const KeyName name = named_key(event.virtual_key);
    if (name != KeyName::Byte) {
        return Key{name, 0};
    }
    const int fixed = fixed_byte(event.virtual_key);
    if (fixed >= 0) {
        return Key{KeyName::Byte, static_cast<uint8_t>(fixed)};
    }
    const char16_t c = event.character;
    if (c == 0) {
        return std::nullopt;
    }
    if (c < 0x80) {
        return Key{KeyName::Byte, static_cast<uint8_t>(c)};
    }
    // A character beyond the BMP comes as two surrogates: no code page
    // holds it.
    const int byte = c >= 0xD800 && c <= 0xDFFF ? -1 : byte_of(page, c);
    if (byte < 0x80) {
        return Key{KeyName::Refused, 0};
    }
    return Key{KeyName::Byte, static_cast<uint8_t>(byte)};
}

} // namespace dos::host
