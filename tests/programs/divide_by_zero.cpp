// A program over the run-time that writes one record and then divides by
// zero in its own code: a hardware divide fault, not an operation the
// language leaves undefined.
#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "dos/host/machine/host_machine.h"

#include <csignal>
#include <cstdint>

namespace {

int32_t divide(int32_t dividend, int32_t divisor) {
#if defined(__x86_64__) || defined(__i386__)
    int32_t quotient = dividend;
    asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(divisor) : "edx", "cc");
    return quotient;
#else
    if (divisor == 0) {
        std::raise(SIGFPE);
    }
    return dividend / divisor;
#endif
}

volatile int32_t zero = 0;

void divide_by_zero_entry() {
    console_init();
    const uint8_t text[] = {' ', 'D', 'I', 'V', 'I', 'D', 'I', 'N', 'G'};
    put_chars(text, sizeof text);
    end_record();
    const int32_t quotient = divide(7, zero);
    const uint8_t digit = static_cast<uint8_t>('0' + quotient % 10);
    put_chars(&digit, 1);
    end_record();
    program_stop(1, 0, 0, nullptr);
}

} // namespace

int main() {
    dos::host::install_host_machine();
    program_start(divide_by_zero_entry);
}
