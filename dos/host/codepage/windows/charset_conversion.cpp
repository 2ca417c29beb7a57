#include "dos/host/codepage/charset_conversion.h"

#include "dos/host/codepage/terminal_charset.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <windows.h>

namespace dos::host {

// A Windows console is given its text in UTF-16 through the console's own
// calls (terminal/windows/): the program itself never needs a locale's
// character set.
std::string locale_codeset() {
    return "UTF-8";
}

namespace {

std::string upper(std::string_view name) {
    std::string up(name);
    std::transform(up.begin(), up.end(), up.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return up;
}

// The number after prefix in name, or 0.
unsigned number_after(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) {
        return 0;
    }
    return static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
}

// The Windows code page of a character set named as the C library names
// it; 0 for none Windows has.
unsigned windows_code_page(const std::string& codeset) {
    const std::string name = upper(codeset);
    if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII") {
        return 20127;
    }
    if (name == "KOI8-R") {
        return 20866;
    }
    if (name == "KOI8-U") {
        return 21866;
    }
    if (const unsigned part = number_after(name, "ISO-8859-"); part >= 1 && part <= 16) {
        return 28590 + part;
    }
    for (const std::string_view prefix : {"WINDOWS-", "CP", "IBM"}) {
        if (const unsigned number = number_after(name, prefix); number != 0) {
            return number;
        }
    }
    return 0;
}

} // namespace

CharsetConversion::CharsetConversion(const std::string& codeset) {
    const unsigned page = windows_code_page(codeset);
    if (page != 0 && IsValidCodePage(page) != 0) {
        handle_ = reinterpret_cast<void*>(static_cast<uintptr_t>(page));
    }
}

CharsetConversion::~CharsetConversion() = default;

std::string CharsetConversion::convert(const uint8_t* utf8, std::size_t n) {
    const auto page = static_cast<UINT>(reinterpret_cast<uintptr_t>(handle_));
    wchar_t wide[2];
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(utf8),
                            static_cast<int>(n), wide, 2);
    if (units <= 0) {
        return {};
    }
    char out[16];
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide, units, out, sizeof out,
                                           nullptr, &defaulted);
    if (length <= 0 || defaulted != FALSE) {
        return {};
    }
    return std::string(out, static_cast<std::size_t>(length));
}

} // namespace dos::host
