#include "drivelist/list_drive.h"

#include "dos/dos.h"

uint8_t search_fcb[37] = {
    0,                                                     // drive
    '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?', // name and extension patterns
    // current block, record size, size, date, time, reserved, records: DOS's
};

uint8_t search_dta[33];

const uint8_t crlf_text[3] = {0x0D, 0x0A, '$'};

namespace {

// Turns the match's name and extension into "NAME    EXT$" in place, from
// the highest byte down so that nothing is overwritten before it moves.
void make_name_line() {
    search_dta[12] = search_dta[11];
    search_dta[11] = search_dta[10];
    search_dta[10] = search_dta[9];
    search_dta[9] = ' ';
    search_dta[13] = '$';
}

} // namespace

void list_drive(const int16_t* drive) {
    search_fcb[0] = static_cast<uint8_t>(*drive & 0xFF);
    dos::set_dta(search_dta);
    uint8_t result = dos::search_first(search_fcb);
    while (result != dos::search_no_match) {
        make_name_line();
        dos::print_string(search_dta + 1);
        dos::print_string(crlf_text);
        result = dos::search_next(search_fcb);
    }
    dos::print_string(crlf_text);
}
