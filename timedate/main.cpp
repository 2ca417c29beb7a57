#include "command_line/usage_texts.h"
#include "console/startup.h"
#include "timedate/clock_display.h"

int main(int argc, char** argv) {
    answer_program_options(argc, argv, timedate_text);
    program_start(timedate_entry);
}
