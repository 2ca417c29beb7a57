#include "dos/host/terminal/terminal_session.h"

#include "dos/host/process/host_signals.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dos::host {

namespace {

constexpr cc_t ctrl_c = 0x03;

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// TCSANOW: keys typed ahead stay queued for the next read.
void set_modes(int fd, const termios& modes) {
    while (::tcsetattr(fd, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
}

bool in_foreground(int fd) {
    return ::tcgetpgrp(fd) == ::getpgrp();
}

} // namespace

termios program_modes(const termios& user) {
    termios modes = user;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // Ctrl-C stays the break, as SIGINT; nothing the program wrote is thrown
    // away when it comes. Ctrl-\ and Ctrl-Z are keys for the line editor.
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = ctrl_c;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

TerminalSession::TerminalSession(int fd) : fd_(fd), terminal_(::isatty(fd) == 1) {
    wanted_ = terminal_ ? 1 : 0;
}

void TerminalSession::take_now() {
    if (wanted_ == 0 || !in_foreground(fd_)) {
        return;
    }
    termios now{};
    if (::tcgetattr(fd_, &now) != 0) {
        return;
    }
    if (taken_ != 0 && same_modes(now, program_)) {
        return;
    }
    user_ = now;
    program_ = program_modes(user_);
    set_modes(fd_, program_);
    taken_ = 1;
}

bool TerminalSession::take() {
    if (taken_ == 0 && wanted_ != 0) {
        const JobSignalsHeld held;
        take_now();
    }
    return taken_ != 0;
}

void TerminalSession::release() {
    const JobSignalsHeld held;
    wanted_ = 0;
    suspend();
}

void TerminalSession::suspend() {
    if (taken_ != 0) {
        set_modes(fd_, user_);
        taken_ = 0;
    }
}

void TerminalSession::resume() {
    if (wanted_ != 0 && !in_foreground(fd_)) {
        // Continued in the background (after SIGSTOP, which gave nothing
        // back): the modes are the shell's now, taken again in the
        // foreground.
        taken_ = 0;
        return;
    }
    take_now();
}

} // namespace dos::host
