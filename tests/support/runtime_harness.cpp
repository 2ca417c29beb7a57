#include "tests/support/runtime_harness.h"

#include "console/records/console_unit.h"
#include "tests/support/fake_machine.h"

namespace fake {

namespace {

// program_start takes a plain routine, so the main routine of the program
// being run is held here for the entry routine to call.
void (*running_main)() = nullptr;

void harness_entry() {
    console_init();
    running_main();
}

} // namespace

int run_entry(EntryRoutine entry) {
    try {
        program_start(entry);
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    return -1;
}

int run_program(void (*main_routine)()) {
    running_main = main_routine;
    const int status = run_entry(harness_entry);
    running_main = nullptr;
    return status;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

void put(const std::string& text) {
    put_chars(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size()));
}

void record(const std::string& text) {
    put(text);
    end_record();
}

} // namespace fake
