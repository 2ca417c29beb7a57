#include "console/startup.h"
#include "timedate/clock_display.h"

int main() {
    program_start(timedate_entry);
}
