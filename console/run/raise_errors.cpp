/*
 * Builds the RunError for a failure, with the current file's name where there is one, and passes
 * it to report_run_error.
 */
#include "console/run/raise_errors.h"
#include "console/errors/error_messages.h"
#include "console/run/file_record.h"

void raise_io_error(uint16_t number, uint8_t status) {
    FileRecord* file = current_file();
    if (file == nullptr) {
        // This call does not return, so file is non-null below.
        report_run_error(no_file_error(number));
    }
    file->error_status = status;
    file->error_number = number;
    report_run_error(file_error(number, status, file_name(*file)));
}

void raise_system_error(SystemError error) {
    report_run_error(system_error(error));
}
