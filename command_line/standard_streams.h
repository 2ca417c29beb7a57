// The standard streams as --help and --version write them, before the
// console run-time starts; each platform's folder gives the write.
#pragma once

#include <string_view>

namespace command_line {

// The C run-time's descriptors, the same on every platform.
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// The whole text to the descriptor fd, its bytes as they are; false with
// errno set when that fails.
bool write_all(int fd, std::string_view text);

} // namespace command_line
