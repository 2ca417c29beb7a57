#include "dos/host/terminal/posix/terminal_session.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

// The modes a shell leaves a terminal in, with Ctrl-C moved to another key.
termios user_modes() {
    termios user{};
    user.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
    user.c_oflag = OPOST | ONLCR;
    user.c_cflag = CS8 | CREAD;
    user.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG | IEXTEN;
    user.c_cc[VINTR] = 0x7F;
    user.c_cc[VQUIT] = 0x1C;
    user.c_cc[VSUSP] = 0x1A;
    user.c_cc[VEOF] = 0x04;
    user.c_cc[VMIN] = 0;
    user.c_cc[VTIME] = 5;
    return user;
}

TEST(TerminalModes, TheProgramsModeFromTheUsers) {
    const termios user = user_modes();
    const termios modes = dos::host::program_modes(user);
    // No line editing or echo by the terminal; Ctrl-C, and only Ctrl-C, a
    // signal; nothing thrown away when it comes.
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ECHONL | IEXTEN), 0u);
    EXPECT_EQ(modes.c_lflag & (ISIG | NOFLSH), ISIG | NOFLSH);
    EXPECT_EQ(modes.c_cc[VINTR], 0x03);
    EXPECT_EQ(modes.c_cc[VQUIT], _POSIX_VDISABLE);
    EXPECT_EQ(modes.c_cc[VSUSP], _POSIX_VDISABLE);
    // Keys as they come: CR stays CR, Ctrl-S and Ctrl-Q are keys.
    EXPECT_EQ(modes.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(modes.c_iflag & (BRKINT | IUTF8), BRKINT | IUTF8);
    // The program's bytes as they are.
    EXPECT_EQ(modes.c_oflag & OPOST, 0u);
    EXPECT_EQ(modes.c_cflag, user.c_cflag);
    EXPECT_EQ(modes.c_cc[VMIN], 1);
    EXPECT_EQ(modes.c_cc[VTIME], 0);
}

} // namespace
