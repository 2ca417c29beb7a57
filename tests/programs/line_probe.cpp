// Reads typed lines through 0Ah into one block, as the run-time does: a
// 129-byte block of capacity 127 kept from call to call, an LF written after
// each line. After each line it reports the block's count, characters and
// the byte after them as hex, one line per call: "<count>:<hex>|<byte after>".
//   line_probe [lines [report-file [prompt]]]
// lines: how many to read (-1 or none: until a line that starts with
// Ctrl-Z); report-file: where the reports go (standard error if "-" or none);
// prompt: text written by 09h before each read.
#include "dos/dos.h"
#include "dos/host/machine/host_machine.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    dos::host::install_host_machine();
    const int most = argc > 1 ? static_cast<int>(std::strtol(argv[1], nullptr, 10)) : -1;
    const std::string report_path = argc > 2 ? argv[2] : "-";
    const std::string prompt = argc > 3 ? std::string(argv[3]) + "$" : "$";
    std::FILE* report = report_path == "-" ? stderr : std::fopen(report_path.c_str(), "w");
    if (report == nullptr) {
        return 2;
    }
    std::array<uint8_t, 129> block{};
    block[0] = dos::keyboard_capacity;
    for (int lines = 0; most < 0 || lines < most; ++lines) {
        dos::print_string(reinterpret_cast<const uint8_t*>(prompt.c_str()));
        dos::buffered_input(block.data());
        dos::display_output('\n');
        std::string shown = std::to_string(block[1]) + ":";
        for (int i = 0; i < block[1]; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", block[2 + i]);
            shown += hex;
        }
        char after[8];
        std::snprintf(after, sizeof after, "|%02X\n", block[2 + block[1]]);
        shown += after;
        std::fputs(shown.c_str(), report);
        std::fflush(report);
        if (block[1] > 0 && block[2] == 0x1A) {
            break;
        }
    }
    dos::terminate(0);
}
