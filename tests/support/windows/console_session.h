// A Windows program at wine's console, as a user has it: wine runs its own
// console inside a pseudo-terminal, here a tmux window of 80 x 25 with a
// tmux server of the test's own. Keys go in by tmux send-keys; the screen,
// as wine draws it with sequences of its own, is read back as text by
// capture-pane. The program runs under console_parent, which tells its
// exit code.
#pragma once

#include "tests/support/run_process.h"

#include <string>
#include <utility>
#include <vector>

namespace e2e {

class ConsoleSession {
  public:
    ConsoleSession(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   const std::string& cwd);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // The screen's lines, trailing blanks and blank last lines dropped,
    // each ended by "\n".
    std::string screen() const;
    // Waits until the screen is wanted, or ms pass; true if it is.
    bool wait_for_screen(const std::string& wanted, int ms = 10000) const;
    // Characters typed as they are.
    void type(const std::string& text) const;
    // Keys by tmux's names: "Enter", "F3", "C-c", "C-z", "Escape".
    void press(const std::vector<std::string>& keys) const;
    // The program's exit code once it has ended, waiting up to ms; false
    // when it has not ended by then.
    bool exit_code(unsigned long& code, int ms = 10000) const;

  private:
    std::vector<std::string> tmux(const std::vector<std::string>& words) const;
    TempDir dir_;
    std::string socket_;
    std::string status_;
};

} // namespace e2e
