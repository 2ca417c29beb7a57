// Prints what 2Ch and 2Ah give: "HH:MM:SS.hh YYYY-MM-DD W".
#include "dos/dos.h"
#include "dos/host/machine/host_machine.h"

#include <cstdio>

int main() {
    dos::host::install_host_machine();
    const dos::SystemTime t = dos::get_time();
    const dos::SystemDate d = dos::get_date();
    std::printf("%02d:%02d:%02d.%02d %04d-%02d-%02d %d\n", t.hour, t.minute, t.second, t.hundredths,
                d.year, d.month, d.day, d.weekday);
    return 0;
}
