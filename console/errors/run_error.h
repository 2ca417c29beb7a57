// A run-time failure as the report shows it: its number, status and words.
#pragma once

#include <cstdint>

inline constexpr int run_error_message_room = 78;

struct RunError {
    uint16_t number;
    uint8_t status;
    uint8_t length; // of message
    char message[run_error_message_room];
};
