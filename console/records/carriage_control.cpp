#include "console/records/carriage_control.h"

std::string_view carriage_control_bytes(uint8_t control) {
    switch (control) {
    case '+':
        return "\r"; // overprint the previous line
    case '0':
        return "\r\n\n"; // one empty line first
    case '1':
        return "\r\n\f\b \r"; // new page
    default:
        return "\r\n"; // the next line
    }
}
