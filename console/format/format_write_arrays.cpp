// Whole arrays as items: each element, first to last.
#include "console/format/format_write.h"

#include "console/run/runtime_entry.h"

#include <cstddef>

// The format runs on from element to element, so an array of three uses up three descriptors, just
// as three single items would. A count of 0 leaves the format where it is.
void format_write_int16_array(const int16_t* values, uint16_t count) {
    RuntimeScope scope{routines::format_write_int16_array};
    for (uint16_t i = 0; i < count; ++i) {
        format_write_int16(values[i]);
    }
}

void format_write_int32_array(const int32_t* values, uint16_t count) {
    RuntimeScope scope{routines::format_write_int32_array};
    for (uint16_t i = 0; i < count; ++i) {
        format_write_int32(values[i]);
    }
}

void format_write_chars_array(const uint8_t* values, uint16_t element_length, uint16_t count) {
    RuntimeScope scope{routines::format_write_chars_array};
    for (uint16_t i = 0; i < count; ++i) {
        // Elements lie end to end: with length 5, element 2 starts at byte 10. The product is
        // taken in size_t because two 16-bit factors can overflow int.
        format_write_chars(element_length, values + std::size_t{i} * element_length);
    }
}
