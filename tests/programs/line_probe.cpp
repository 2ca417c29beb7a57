// Reads typed lines through 0Ah into one block, as the run-time does: a
// 129-byte block of capacity 127 kept from call to call, an LF written after
// each line. After each line it prints the block's count, characters and
// the byte after them to standard error, as hex, one line per call:
//   "<count>:<hex bytes>|<byte after>". It stops after a line that starts
// with Ctrl-Z, or after the number of lines given as its argument.
#include "dos/dos.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int most = argc > 1 ? std::atoi(argv[1]) : -1;
    std::array<uint8_t, 129> block{};
    block[0] = dos::keyboard_capacity;
    for (int lines = 0; most < 0 || lines < most; ++lines) {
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
        std::fputs(shown.c_str(), stderr);
        if (block[1] > 0 && block[2] == 0x1A) {
            break;
        }
    }
    dos::terminate(0);
}
