// Runs the FCB directory search of the host DOS layer for one drive and
// prints every match, one line each: the DTA's drive byte, the 11 name bytes
// as they are, the attribute and the size.
//   search_probe DRIVE [PATTERN]    PATTERN: the 11 FCB pattern bytes
#include "dos/dos.h"
#include "dos/host/machine/host_drives.h"
#include "dos/host/machine/host_machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t search_fcb[dos::fcb_size];
uint8_t search_dta[dos::dta_search_size];

void print_match() {
    const uint8_t* entry = search_dta + 1;
    const unsigned size = static_cast<unsigned>(entry[28] | entry[29] << 8 | entry[30] << 16 |
                                                static_cast<unsigned>(entry[31]) << 24);
    std::printf("%u ", static_cast<unsigned>(search_dta[0]));
    std::fwrite(entry, 1, 11, stdout);
    std::printf(" %02X %u\n", static_cast<unsigned>(entry[11]), size);
}

} // namespace

int main(int argc, char** argv) {
    dos::host::install_host_machine(&dos::host::environment_drives);
    if (argc < 2 || (argc > 2 && std::strlen(argv[2]) != 11)) {
        std::fprintf(stderr, "usage: search_probe DRIVE [PATTERN]\n");
        return 2;
    }
    search_fcb[0] = static_cast<uint8_t>(std::strtol(argv[1], nullptr, 10));
    std::memcpy(search_fcb + 1, argc > 2 ? argv[2] : "???????????", 11);
    dos::set_dta(search_dta);
    for (uint8_t result = dos::search_first(search_fcb); result == dos::search_match;
         result = dos::search_next(search_fcb)) {
        print_match();
    }
    std::printf("end\n");
    return 0;
}
