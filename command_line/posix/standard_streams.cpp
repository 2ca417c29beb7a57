/*
 * Keeps calling POSIX write on what remains of the text until it is all out.
 */
#include "command_line/standard_streams.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace command_line {

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, so the loop cannot spin without progress.
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace command_line
