// The terminal's modes while a line is read: raw (no canonical input, no
// echo, no signals from the keyboard, no input translation), and put back
// exactly as they were afterwards. Output modes are left alone.
#pragma once

#include <termios.h>

namespace dos::host {

class TerminalSession {
  public:
    explicit TerminalSession(int fd) : fd_(fd) {}

    // Saves the modes and switches to raw mode; false if fd is no terminal.
    bool enter_raw();
    // Back to the saved modes if raw mode is on. Async-signal-safe.
    void restore();

  private:
    int fd_;
    termios saved_{};
    bool raw_ = false;
};

// The raw modes made from the user's modes.
termios raw_modes(const termios& user);

} // namespace dos::host
