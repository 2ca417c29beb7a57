// A Windows command line from words, quoted as the C run-time and wine
// split one again (CommandLineToArgvW's rules), and the UTF-16 forms the
// wide Windows calls take.
#pragma once

#include <string>
#include <vector>

namespace e2e {

std::string command_line(const std::vector<std::string>& words);

std::wstring wide(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

} // namespace e2e
