#include "dos/host/codepage/charset_conversion.h"

#include "dos/host/codepage/terminal_charset.h"

namespace dos::host {

// A Windows console is given its text in UTF-16 through the console's own
// calls (terminal/windows/): no locale's character set is ever needed, and
// no set but UTF-8 is known.
std::string locale_codeset() {
    return "UTF-8";
}

CharsetConversion::CharsetConversion(const std::string& /*codeset*/) {}

CharsetConversion::~CharsetConversion() = default;

std::string CharsetConversion::convert(const uint8_t* /*utf8*/, std::size_t /*n*/) {
    return {};
}

} // namespace dos::host
