/*
 * Raises format errors as I/O errors that share one status.
 */
#include "console/format_errors.h"

#include "console/run_error.h"

void raise_format_error(uint16_t number) {
    raise_io_error(number, data_format_status);
}
