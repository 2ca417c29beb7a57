// What the first character of a record that starts a line writes before it.
#pragma once

#include <cstdint>
#include <string_view>

std::string_view carriage_control_bytes(uint8_t control);
