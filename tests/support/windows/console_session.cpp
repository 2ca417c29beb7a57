/*
 * Runs a program in a detached tmux window and works it from outside: each action is a separate
 * tmux command, sent through run_native to the server named by socket_. The constructor builds a
 * shell script that starts the program under console_parent, which is handed the path status_. The
 * screen is polled as text, and the exit code is read from that file once it appears. The
 * destructor ends the server.
 */
#include "tests/support/windows/console_session.h"

#include "tests/support/windows/host_paths.h"
#include "tests/support/windows/native_run.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

namespace {

// A shell word in single quotes.
std::string sh_quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::vector<std::string> emulator_words() {
    std::istringstream text(TARGET_EMULATOR);
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

// The screen as capture-pane gives it, trailing blank lines dropped.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    // A blank screen gives an empty string; otherwise one newline goes back, so "a\n\n\n" becomes
    // "a\n".
    return text.empty() ? text : text + "\n";
}

} // namespace

std::vector<std::string> ConsoleSession::tmux(const std::vector<std::string>& words) const {
    std::vector<std::string> line = {"tmux", "-L", socket_};
    line.insert(line.end(), words.begin(), words.end());
    return line;
}

// status_ is built from the path of dir_, so dir_ must stay declared before it.
ConsoleSession::ConsoleSession(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::pair<std::string, std::string>>& env,
                               const std::string& cwd)
    : socket_("dostest-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount64())),
      status_(dir_.path() + "\\status") {
    // The terminal's suspend and quit characters go, so that wine's console
    // reads Ctrl-Z and Ctrl-\ as keys; its interrupt character stays, which
    // wine's console gives as Ctrl-C. The window stays once the program has
    // ended, with its last screen.
    std::string script = "trap true INT; stty susp undef quit undef; cd " +
                         sh_quoted(linux_word(cwd)) + " || exit; env";
    for (const auto& [name, value] : env) {
        script += " " + sh_quoted(name + "=" + value);
    }
    for (const std::string& word : emulator_words()) {
        script += " " + sh_quoted(word);
    }
    // run_native translates only words that start with a Z: path, and this script is a single
    // word, so paths for Linux are converted here; status_ and the program stay Z: paths for
    // console_parent.
    script += " " + sh_quoted(linux_word(windows_program(TEST_PROGRAMS_DIR "/console_parent")));
    script += " " + sh_quoted(status_) + " " + sh_quoted(windows_program(program));
    for (const std::string& arg : args) {
        script += " " + sh_quoted(arg);
    }
    script += "; exec sleep 600";
    run_native(tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "/bin/sh",
                     "-c", script}),
               "", "", 10000);
}

ConsoleSession::~ConsoleSession() {
    run_native(tmux({"kill-server"}), "", "", 10000);
}

std::string ConsoleSession::screen() const {
    return trimmed(run_native(tmux({"capture-pane", "-p"}), "", "", 10000).out);
}

// The whole screen must match, in the form trimmed gives. Each look is a tmux run of its own, so
// the wait can outlast ms.
bool ConsoleSession::wait_for_screen(const std::string& wanted, int ms) const {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
    while (screen() != wanted) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

// With -l the text is sent literally: "Enter" is typed as five letters, not pressed as a key.
void ConsoleSession::type(const std::string& text) const {
    run_native(tmux({"send-keys", "-l", text}), "", "", 10000);
}

void ConsoleSession::press(const std::vector<std::string>& keys) const {
    std::vector<std::string> words = {"send-keys"};
    words.insert(words.end(), keys.begin(), keys.end());
    run_native(tmux(words), "", "", 10000);
}

bool ConsoleSession::exit_code(unsigned long& code, int ms) const {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
    std::error_code ignored;
    while (!std::filesystem::exists(status_, ignored)) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(20);
    }
    std::ifstream file(status_);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The text is read as hexadecimal, so "10" gives 16. When the wait runs out instead, code is
    // left as it was.
    code = std::stoul(text, nullptr, 16);
    return true;
}

} // namespace e2e
