/*
 * Prompts for a drive number, reads it into IDRIVE and lists that drive, over and over. The
 * console is initialised once before the loop, which has no exit of its own.
 */
#include "drivelist/drive_lister.h"

#include "console/format/format_write.h"
#include "console/life/startup.h"
#include "console/list_read/list_read.h"
#include "drivelist/list_drive.h"

int16_t IDRIVE;

namespace {

constexpr uint8_t prompt_format[4] = {'(', 'A', '\\', ')'};
// The leading blank is the record's carriage control.
constexpr uint8_t prompt_text[13] = {' ', 'D', 'R', 'I', 'V', 'E', ' ',
                                     'N', 'U', 'M', 'B', 'E', 'R'};

} // namespace

void drivelist_main() {
    IDRIVE = 0;
    for (;;) {
        format_write_begin(0, 0, sizeof prompt_format, prompt_format);
        format_write_chars(sizeof prompt_text, prompt_text);
        format_write_end();
        list_read_begin(0, 1);
        list_read_int16(&IDRIVE);
        list_read_end();
        // Only the low 8 bits count, so 257 lists the same drive as 1.
        list_drive(&IDRIVE);
    }
}

void drivelist_entry() {
    console_init();
    drivelist_main();
}
