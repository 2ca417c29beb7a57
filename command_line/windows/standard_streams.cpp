#include "command_line/standard_streams.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <io.h>

namespace command_line {

bool write_all(int fd, std::string_view text) {
    // The bytes as they are: no CR put before each LF.
    _setmode(fd, _O_BINARY);
    while (!text.empty()) {
        const int put = _write(fd, text.data(), static_cast<unsigned>(text.size()));
        if (put <= 0) {
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace command_line
