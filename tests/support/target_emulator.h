// A cross build's tests run the target's programs through the emulator its
// build names (qemu-user); a native build's run them as they are.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// True in a build whose programs run under an emulator.
bool under_emulator();

// The command line words with the emulator's words put before the first
// word that names an executable of this test's own machine; words unchanged
// in a build without an emulator. Host tools (faketime, mkfs.fat, cmake) are
// left to run natively and may start the target program themselves.
std::vector<std::string> through_emulator(std::vector<std::string> words);

// Removes from text the line that qemu-user writes for itself when a signal
// that dumps core ends the target's program ("qemu: uncaught target signal 3
// (Quit) - core dumped"): it is the emulator's, not the program's output.
// Nothing is removed in a build without an emulator.
void drop_emulator_report(std::string& text);

} // namespace e2e
