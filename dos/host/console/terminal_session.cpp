/*
 * Switches a terminal to raw input and back, with raw_ recording whether saved_ holds modes still
 * to be restored.
 */
#include "dos/host/console/terminal_session.h"

#include <cerrno>
#include <unistd.h>

namespace dos::host {

termios raw_modes(const termios& user) {
    termios raw = user;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool TerminalSession::enter_raw() {
    // Reading the modes again here would overwrite the user's saved ones with the raw ones.
    if (raw_) {
        return true;
    }
    if (::tcgetattr(fd_, &saved_) != 0) {
        return false;
    }
    const termios raw = raw_modes(saved_);
    // A signal may interrupt the call, so EINTR retries; other errors leave raw_ false.
    while (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    raw_ = true;
    return true;
}

void TerminalSession::restore() {
    if (!raw_) {
        return;
    }
    while (::tcsetattr(fd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
    }
    raw_ = false;
}

} // namespace dos::host
