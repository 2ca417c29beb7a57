#include "dos/host/codepage/charset_conversion.h"

#include "dos/host/codepage/terminal_charset.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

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

CharsetConversion::CharsetConversion(const std::string& codeset) {
    iconv_t to_set = iconv_open(codeset.c_str(), "UTF-8");
    handle_ = to_set == reinterpret_cast<iconv_t>(-1) ? nullptr : to_set;
}

CharsetConversion::~CharsetConversion() {
    if (handle_ != nullptr) {
        iconv_close(static_cast<iconv_t>(handle_));
    }
}

std::string CharsetConversion::convert(const uint8_t* utf8, std::size_t n) {
    // Not const: iconv changes what its handle points to.
    auto* to_set = static_cast<iconv_t>(handle_);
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
    return std::string(out, out_at);
}

} // namespace dos::host
