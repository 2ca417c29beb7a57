// Writes through 02h and 09h for the output tests:
//   write_probe order         "A" by 02h, "BC$DE$" by 09h, "D" by 02h, then ends
//   write_probe hold N        N bytes "x" by 02h, then waits (outside DOS) for
//                             standard input to end, then ends
//   write_probe forever       "0123456789" by 09h without end
#include "dos/dos.h"
#include "dos/host/machine/host_machine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void wait_for_end_of_input() {
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    dos::host::install_host_machine();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "order") {
        static const uint8_t text[] = "BC$DE$";
        dos::display_output('A');
        dos::print_string(text);
        dos::display_output('D');
    } else if (mode == "hold" && argc > 2) {
        const long n = std::strtol(argv[2], nullptr, 10);
        for (long i = 0; i < n; ++i) {
            dos::display_output('x');
        }
        wait_for_end_of_input();
    } else if (mode == "forever") {
        static const uint8_t digits[] = "0123456789$";
        for (;;) {
            dos::print_string(digits);
        }
    } else {
        return 2;
    }
    dos::terminate(0);
}
