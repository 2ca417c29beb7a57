// Windows' UTF-16 text and the host's UTF-8, both ways.
#pragma once

#include <string>
#include <string_view>

namespace dos::host {

// utf8 as UTF-16; a broken sequence becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);

// UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_text(std::wstring_view wide);

} // namespace dos::host
