/*
 * Overwrites the digits of a fixed text line with the current time and prints it through DOS.
 */
#include "timedate/time_line.h"

#include "dos/dos.h"

TimeLine time_line = {
    {'0', '0', ':', '0', '0', ':', '0', '0', '.', '0', '0', 0x0D, 0x0A, '$'},
    10,
};

const uint8_t digit_chars[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

namespace {

// Offsets in time_text of the tens digit of hour, minute, second, hundredths.
constexpr int field_offsets[4] = {0, 3, 6, 9};

// With base 10, 47 stores '4' then '7'; 100 would give "A0", and 160 or more would index past
// digit_chars.
void store_digits(int offset, uint8_t value) {
    time_line.time_text[offset] = digit_chars[value / time_line.digit_base];
    time_line.time_text[offset + 1] = digit_chars[value % time_line.digit_base];
}

} // namespace

void show_time() {
    // A single reading supplies all four fields, so they belong to the same instant.
    const dos::SystemTime now = dos::get_time();
    const uint8_t fields[4] = {now.hour, now.minute, now.second, now.hundredths};
    for (int i = 0; i < 4; ++i) {
        store_digits(field_offsets[i], fields[i]);
    }
    dos::print_string(time_line.time_text);
}
