// Where a format's literals, blanks and record moves go: the console
// record when writing, nowhere when only scanning.
#pragma once

#include <cstdint>

// Where the scanner's characters and record moves go.
struct FormatSink {
    void (*put)(const uint8_t* chars, uint16_t n);
    void (*end_record)();
    uint16_t (*position)();
    void (*set_position)(uint16_t position);
};
