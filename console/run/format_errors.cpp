/*
 * Every format error goes out through raise_io_error with the data_format status.
 */
#include "console/run/format_errors.h"

#include "console/run/raise_errors.h"

void raise_format_error(uint16_t number) {
    raise_io_error(number, file_status::data_format);
}
