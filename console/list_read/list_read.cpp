/*
 * Runs one free-form READ as a begin call, item calls and an end call. The begin call makes the
 * console input record current, gets a typed line and resets the scan state; an item call then
 * scans a token and converts it to 16 bits. Without the begin call, items would go on from the
 * separator and repeats of the statement before.
 */
#include "console/list_read/list_read.h"

#include "console/list_read/list_read_errors.h"
#include "console/list_read/list_read_state.h"
#include "console/list_read/parse_integer.h"
#include "console/list_read/scan_item.h"
#include "console/records/console_unit.h"
#include "console/run/file_record.h"
#include "console/run/runtime_entry.h"

#include <cstdint>
#include <optional>

namespace {

constexpr int32_t int16_lowest = -32768;
constexpr int32_t int16_highest = 32767;

} // namespace

// Only the console (unit 0) is read in this system; the direction is 1.
void list_read_begin(uint16_t /*unit*/, uint16_t /*direction*/) {
    RuntimeScope scope{routines::list_read_begin};
    set_current_file(&console_input_file());
    start_console_read();
    open_list_read_state();
}

void list_read_int16(int16_t* variable) {
    RuntimeScope scope{routines::list_read_int16};
    scan_item();
    const ListReadState& state = list_read_state();
    // A null value, such as the middle one of 5,,7, leaves the caller's variable as it was.
    if (state.token_length == 0) {
        return;
    }
    const std::optional<int32_t> value = parse_integer(state.token, state.token_length);
    if (!value) {
        raise_list_read_error(not_an_integer);
    }
    *variable = static_cast<int16_t>(static_cast<uint16_t>(*value));
    // parse_integer lets the whole 32-bit range through, so 40000 is refused here, after its low
    // 16 bits (-25536) have been stored.
    if (*value < int16_lowest || *value > int16_highest) {
        raise_list_read_error(out_of_range);
    }
}

void list_read_end() {
    RuntimeScope scope{routines::list_read_end};
    end_console_read();
}
