#include "dos/host/terminal/terminal_text.h"

namespace dos::host {

// A Windows console takes and gives UTF-16 through its own calls
// (output_writes.cpp, typed_line.cpp): no descriptor is sent locale text.
bool is_text_terminal(int /*fd*/) {
    return false;
}

} // namespace dos::host
