// Texts shared by the tests of directory listings: 8+3 names as their 11
// directory bytes, a directory's own order, and the run-time report's last
// line, whose values are the run-time's own.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// "NAME.EXT" as the 11 blank-padded bytes "NAME    EXT".
std::string padded(const std::string& dotted);

// The names of dir in the order the host's directory gives them.
std::vector<std::string> host_order(const std::string& dir);

// The name a file written as written has in its directory: the same on
// Linux; on Windows without the trailing dots and blanks, which Windows
// drops from every name.
std::string stored_name(const std::string& written);

// out without the failure point line that must end it
// ("PC = XXXX: XXXX; SS = XXXX, FP = XXXX, SP = XXXX" CR LF); a test
// failure, and out unchanged, when that line is not there.
std::string without_pc_line(const std::string& out);

} // namespace e2e
