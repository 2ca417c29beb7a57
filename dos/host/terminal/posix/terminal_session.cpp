#include "dos/host/terminal/posix/terminal_session.h"

#include "dos/host/process/posix/host_signals.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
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

// Whether a and b are the same terminal.
bool same_terminal(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) &&
           sa.st_rdev == sb.st_rdev;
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

termios output_modes(const termios& user) {
    termios modes = user;
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return modes;
}

TerminalSession::TerminalSession(int input_fd, int output_fd) {
    if (::isatty(input_fd) == 1) {
        input_.fd = input_fd;
        input_.modes = program_modes;
    }
    if (output_fd >= 0 && ::isatty(output_fd) == 1 &&
        (input_.fd < 0 || !same_terminal(input_fd, output_fd))) {
        output_.fd = output_fd;
        output_.modes = output_modes;
    }
    wanted_ = input_.fd >= 0 || output_.fd >= 0 ? 1 : 0;
}

void TerminalSession::take_now(Held& held) {
    if (held.fd < 0 || !in_foreground(held.fd)) {
        return;
    }
    termios now{};
    if (::tcgetattr(held.fd, &now) != 0) {
        return;
    }
    if (held.taken != 0 && same_modes(now, held.program)) {
        return;
    }
    held.user = now;
    held.program = held.modes(held.user);
    set_modes(held.fd, held.program);
    held.taken = 1;
}

void TerminalSession::give_back(Held& held) {
    if (held.taken != 0) {
        set_modes(held.fd, held.user);
        held.taken = 0;
    }
}

bool TerminalSession::take() {
    const bool input_due = input_.fd >= 0 && input_.taken == 0;
    const bool output_due = output_.fd >= 0 && output_.taken == 0;
    if (wanted_ != 0 && (input_due || output_due)) {
        const JobSignalsHeld held;
        take_now(input_);
        take_now(output_);
    }
    return input_.taken != 0;
}

void TerminalSession::release() {
    if (!has_terminal()) {
        return; // nothing was taken, nothing to give back
    }
    const JobSignalsHeld held;
    wanted_ = 0;
    suspend();
}

void TerminalSession::suspend() {
    give_back(input_);
    give_back(output_);
}

void TerminalSession::resume_one(Held& held) {
    if (held.fd >= 0 && !in_foreground(held.fd)) {
        // Continued in the background (after SIGSTOP, which gave nothing
        // back): the modes are the shell's now, taken again in the
        // foreground.
        held.taken = 0;
        return;
    }
    take_now(held);
}

void TerminalSession::resume() {
    if (wanted_ != 0) {
        resume_one(input_);
        resume_one(output_);
    }
}

} // namespace dos::host
