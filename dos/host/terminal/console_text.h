// The screen's text for a Windows console, which is given UTF-16 whatever
// its own code page: each DOS byte from 80h as its character in the code
// page, the bytes below as they are (the console acts on CR, LF, BS and
// BEL). Plain data, so that the text is the same code everywhere.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <string>
#include <string_view>

namespace dos::host {

std::u16string console_text(const CodePageTable& page, std::string_view bytes);

} // namespace dos::host
