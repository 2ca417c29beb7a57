/*
 * Gives each format refusal the same status, so callers choose only the number.
 */
#include "console/errors/format_errors.h"

#include "console/errors/run_error.h"

void raise_format_error(uint16_t number) {
    raise_io_error(number, file_status::data_format);
}
