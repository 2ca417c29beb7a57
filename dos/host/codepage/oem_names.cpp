#include "dos/host/codepage/oem_names.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

namespace dos::host {

namespace {

// The character at bytes[0..n): its code-page byte, or -1 where the code
// page does not hold it or no valid UTF-8 starts there; and the bytes it
// takes.
struct HeldChar {
    int byte;
    std::size_t used;
};

HeldChar held_char(const uint8_t* bytes, std::size_t n, const CodePageTable& page) {
    if (bytes[0] < 0x80) {
        return {bytes[0], 1};
    }
    const Utf8Char c = decode_utf8(bytes, n);
    if (c.status != Utf8Status::Complete) {
        return {-1, 1};
    }
    return {byte_of(page, c.code), c.length};
}

} // namespace

OemName oem_upper_name(std::string_view host_name, const CodePageTable& page, uint8_t* out,
                       bool* lost) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(host_name.data());
    const std::size_t n = host_name.size();
    OemName name{0, false};
    for (std::size_t i = 0; i < n;) {
        const HeldChar c = held_char(bytes + i, n - i, page);
        const bool unheld = c.byte < 0;
        out[name.length] = unheld ? unheld_mark : upper_byte(page, static_cast<uint8_t>(c.byte));
        if (lost != nullptr) {
            lost[name.length] = unheld;
        }
        ++name.length;
        name.lossy = name.lossy || unheld;
        i += c.used;
    }
    return name;
}

OemName oem_name(std::string_view host_name, const CodePageTable& page, uint8_t* out,
                 uint8_t mark) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(host_name.data());
    const std::size_t n = host_name.size();
    // The count in a local: a byte stored through out may be any byte, the
    // count's own included, as far as the compiler knows.
    std::size_t length = 0;
    bool lossy = false;
    for (std::size_t i = 0; i < n;) {
        // ASCII bytes, most of any name, are their own code-page bytes.
        while (i < n && bytes[i] < 0x80) {
            out[length++] = bytes[i++];
        }
        if (i == n) {
            break;
        }
        const HeldChar c = held_char(bytes + i, n - i, page);
        const bool unheld = c.byte < 0;
        out[length++] = unheld ? mark : static_cast<uint8_t>(c.byte);
        lossy = lossy || unheld;
        i += c.used;
    }
    return {length, lossy};
}

std::string oem_upper_text(std::string_view typed, const CodePageTable& page) {
    std::string text(typed.size(), '\0');
    const OemName name = oem_upper_name(typed, page, reinterpret_cast<uint8_t*>(text.data()));
    text.resize(name.lossy ? 0 : name.length);
    return text;
}

} // namespace dos::host
