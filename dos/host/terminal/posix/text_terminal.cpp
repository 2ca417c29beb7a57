/*
 * Asks isatty, so a pipe, a file or a bad descriptor gives false.
 */
#include "dos/host/terminal/terminal_text.h"

#include <unistd.h>

namespace dos::host {

bool is_text_terminal(int fd) {
    return ::isatty(fd) == 1;
}

} // namespace dos::host
