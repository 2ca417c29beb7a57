#include "dos/host/codepage/terminal_charset.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace dos::host {

std::string locale_codeset() {
    // A locale object of its own, so that the C library's character
    // classes stay those of the C locale for the rest of the program.
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return "ANSI_X3.4-1968"; // a locale that is not installed: the C locale's set
    }
    std::string codeset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return codeset;
}

namespace {

bool is_utf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// One character's UTF-8 bytes in the set that to_set converts to; empty
// when the set does not hold it, or holds it only with control bytes
// (the shifts of a stateful set).
std::string convert(iconv_t to_set, const uint8_t* utf8, std::size_t n) {
    iconv(to_set, nullptr, nullptr, nullptr, nullptr);
    char in[4];
    std::memcpy(in, utf8, n);
    char out[16];
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = n;
    std::size_t out_left = sizeof out;
    if (iconv(to_set, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        iconv(to_set, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
        return {};
    }
    std::string bytes(out, out_at);
    for (const char c : bytes) {
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) {
            return {};
        }
    }
    return bytes.size() <= 4 ? bytes : std::string();
}

} // namespace

TerminalCharset::TerminalCharset(const CodePageTable& page, const std::string& codeset)
    : page_(&page), utf8_(is_utf8(codeset)) {
    typed_byte_.fill(-1);
    // Not const: iconv_t is a pointer, and iconv changes what it points to.
    iconv_t to_set = utf8_ ? reinterpret_cast<iconv_t>(-1) : iconv_open(codeset.c_str(), "UTF-8");
    for (std::size_t i = 0; i < 128; ++i) {
        uint8_t utf8[4];
        const std::size_t n = encode_utf8(page.unicode[i], utf8);
        std::string bytes = "?";
        if (utf8_) {
            bytes.assign(reinterpret_cast<const char*>(utf8), n);
        } else if (to_set != reinterpret_cast<iconv_t>(-1)) {
            const std::string converted = convert(to_set, utf8, n);
            bytes = converted.empty() ? "?" : converted;
        }
        Shown& s = shown_[i];
        std::memcpy(s.bytes.data(), bytes.data(), bytes.size());
        s.length = bytes.size();
        const auto first = static_cast<uint8_t>(bytes[0]);
        if (!utf8_ && bytes.size() == 1 && first >= 0x80) {
            typed_byte_[first - 0x80u] = static_cast<int16_t>(0x80 + i);
        }
    }
    if (to_set != reinterpret_cast<iconv_t>(-1)) {
        iconv_close(to_set);
    }
}

TypedChar TerminalCharset::typed(const uint8_t* bytes, std::size_t n, bool complete) const {
    if (!utf8_) {
        const int16_t byte = typed_byte_[bytes[0] - 0x80u];
        return byte < 0 ? TypedChar{TypedStatus::Refused, 0, 1}
                        : TypedChar{TypedStatus::Byte, static_cast<uint8_t>(byte), 1};
    }
    const Utf8Char c = decode_utf8(bytes, n);
    switch (c.status) {
    case Utf8Status::Complete: {
        const int byte = byte_of(*page_, c.code);
        return byte < 0x80 ? TypedChar{TypedStatus::Refused, 0, c.length}
                           : TypedChar{TypedStatus::Byte, static_cast<uint8_t>(byte), c.length};
    }
    case Utf8Status::Truncated:
        return complete ? TypedChar{TypedStatus::Refused, 0, n}
                        : TypedChar{TypedStatus::More, 0, 0};
    case Utf8Status::Invalid:
        break;
    }
    return {TypedStatus::Refused, 0, 1};
}

} // namespace dos::host
