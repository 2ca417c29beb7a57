/*
 * Prints a run-time failure through DOS as its message, code, status if any, and registers, then
 * ends the program. The PC, FP and SP come from the failure point, which the outermost run-time
 * routine records on entry, so a nested routine's failure is shown at the routine the program
 * called.
 */
#include "console/errors/error_numbers.h"
#include "console/errors/number_fields.h"
#include "console/run/failure_point.h"
#include "console/run/memory_model.h"
#include "console/run/program_exit.h"
#include "console/run/raise_errors.h"
#include "console/run/run_state.h"
#include "console/run/runtime_entry.h"
#include "dos/dos.h"

#include <string_view>

namespace {

// The report goes byte by byte through 02h, past the console records.
void put(std::string_view text) {
    for (char c : text) {
        dos::display_output(static_cast<uint8_t>(c));
    }
}

void put(const NumberField& field) {
    put(std::string_view(field.data(), field.size()));
}

} // namespace

// If this routine's own frame does not fit, the scope raises a stack overflow, and that is
// reported in place of error.
void report_run_error(const RunError& error) {
    // The scope records the failure point when none is recorded yet.
    RuntimeScope scope{routines::report_run_error};
    const FailurePoint point = failure_point();

    put("\r\n");
    put("? Error: ");
    put(std::string_view(error.message, error.length));
    put("\r\n");
    put("  Error Code");
    put(decimal_field(error.number));
    if (error.status != 0) {
        put(", Status ");
        put(hex_field(error.status));
    }
    put("\r\n");
    put("PC =");
    put(hex_field(point.code_segment));
    put(":");
    put(hex_field(point.code_offset));
    put("; SS =");
    // Data and stack segment are the same, so this is SS.
    put(hex_field(memory::layout().data_segment));
    put(", FP =");
    put(hex_field(point.frame_pointer));
    put(", SP =");
    put(hex_field(point.stack_pointer));
    put("\r\n");

    // Must come before program_exit, which hands the stored status to DOS.
    set_exit_status(exit_code::failure);
    program_exit();
}
