// Interrupt vector 0 for the divide-fault tests:
//   divide_probe handler   installs a handler that writes the frame it is
//                          told ("CS=xxxx IP=xxxx") and ends with status 7,
//                          then faults
//   divide_probe default   installs a handler, puts nullptr back, faults
// Before installing, it writes "initial null" if vector 0 holds nullptr.
#include "dos/dos.h"
#include "dos/host/machine/host_machine.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void report_frame(const dos::InterruptFrame& frame) {
    char text[32];
    std::snprintf(text, sizeof text, "CS=%04X IP=%04X\r\n$", frame.code_segment, frame.code_offset);
    dos::print_string(reinterpret_cast<const uint8_t*>(text));
    dos::terminate(7);
}

// The fault as the processor would raise it, without a division by zero in
// the program's own code.
void fault() {
    std::raise(SIGFPE);
}

} // namespace

int main(int argc, char** argv) {
    dos::host::install_host_machine();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (dos::get_vector(dos::divide_error_vector) == nullptr) {
        dos::print_string(reinterpret_cast<const uint8_t*>("initial null\r\n$"));
    }
    dos::set_vector(dos::divide_error_vector, report_frame);
    if (dos::get_vector(dos::divide_error_vector) == report_frame) {
        dos::print_string(reinterpret_cast<const uint8_t*>("installed\r\n$"));
    }
    if (mode == "default") {
        dos::set_vector(dos::divide_error_vector, nullptr);
    }
    fault();
    dos::print_string(reinterpret_cast<const uint8_t*>("returned\r\n$"));
    dos::terminate(0);
}
