#include "command_line/usage_texts.h"
#include "console/startup.h"
#include "drivelist/drive_lister.h"

int main(int argc, char** argv) {
    answer_program_options(argc, argv, drivelist_text);
    program_start(drivelist_entry);
}
