// Runs a program for the end-to-end tests, on pipes or on a pseudo-terminal:
// input written or typed, standard output (or everything the terminal
// receives) and standard error read back with time limits, and the end
// told as one result.
#pragma once

#include "process_handles.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProcessResult {
    std::string out; // standard output; on a terminal, everything it received
    std::string err;
    int exit_status = -1; // when it exited
    int signal = 0;       // when a signal ended it
    bool timed_out = false;
    // The largest resident set it reached, in KiB (through a cross build's
    // emulator, the emulator's).
    long peak_kib = 0;
};

bool exited_with(const ProcessResult& result, int code);
bool killed_by(const ProcessResult& result, int signo);

// Where the program's standard input and output go.
enum class Console : uint8_t {
    Pipes,    // pipes, standard output as Stdout says
    Terminal, // a fresh pseudo-terminal, 24 x 80, its output's LF mapping off
};

// Standard output on pipes: the program's end of the pipe is non-blocking
// with NonBlockingPipe.
enum class Stdout : uint8_t { Pipe, NonBlockingPipe, DevFull, ClosedPipe };

struct ProcessOptions {
    std::string input;                                    // for run_process: written, then closed
    std::string cwd;                                      // empty: inherit
    std::vector<std::pair<std::string, std::string>> env; // set on top of the environment
    std::vector<std::string> unset;                       // removed from the environment
    std::vector<std::string> wrapper;                     // e.g. {"faketime", "..."}
    int timeout_seconds = 30;                             // for run_process
    Console console = Console::Pipes;
    Stdout stdout_mode = Stdout::Pipe;
    // On a terminal: the output's LF to CR LF mapping left on, as a fresh
    // terminal has it.
    bool terminal_maps_lf = false;
    // On a terminal: the program runs as a shell runs a job, in its own
    // process group under a session leader that waits for it and ends as
    // it ended, so that the stop signals stop it. It starts in the
    // foreground unless in_background.
    bool job_control = false;
    bool in_background = false;
    // On a terminal: standard input is a pipe, not the terminal; what
    // write_input writes goes into it, until close_input.
    bool input_from_pipe = false;
};

// The options for a run on a pseudo-terminal in directory (empty: inherit).
ProcessOptions on_terminal(const std::string& directory = "");

class Process {
  public:
    Process(const std::string& path, const std::vector<std::string>& args,
            const ProcessOptions& options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const;
    // The program's process id; with job control, not the one waited for.
    ProcessId pid() const { return h_.pid; }

    // Reads standard output until it holds n bytes, and no more, or ms
    // pass.
    std::string read_out(std::size_t n, int ms);
    // Waits up to ms for the process to end, reading nothing; it is reaped
    // by finish.
    bool ended_within(int ms) const;
    // Closes the pipe to standard input.
    void close_input();
    // Writes bytes to the pipe to standard input (on a terminal, with
    // input_from_pipe).
    void write_input(const std::string& bytes);

    // Writes input (on a terminal: types it), closes standard input of a
    // pipe, and collects everything until the process ends, killing it
    // after ms.
    ProcessResult finish(const std::string& input = "", int ms = 10000);

    // On a terminal: keys typed into the master side.
    void type(const std::string& keys);
    // Reads until the output so far ends with wanted, or ms pass. True if
    // it does.
    bool wait_for(const std::string& wanted, int ms = 5000);
    // Reads until the output so far holds wanted at least times times, or
    // ms pass. True if it does.
    bool wait_for_count(const std::string& wanted, std::size_t times, int ms = 5000);
    // Waits until the program has taken the terminal out of canonical mode.
    bool wait_for_raw(int ms = 5000);
    // Types keys while reading what the terminal receives, so that neither
    // side waits for the other; then reads on for ms.
    void type_while_reading(const std::string& keys, int ms = 10000);
    // Waits until the program is stopped (or, with false, no longer is).
    bool wait_for_stopped(bool stopped, int ms = 5000) const;
    // With job control: the program's group made the terminal's foreground
    // and continued, as the shell's fg does.
    void bring_to_foreground();
    // Closes the master side: the terminal hangs up.
    void hang_up();
    // Sets the terminal's modes, as a shell does for itself.
    void set_modes(const TerminalModes& modes);
    // The output up to now, taking whatever arrives within ms.
    const std::string& screen(int ms = 0);
    const TerminalModes& modes_before() const { return h_.before; }
    TerminalModes modes_now() const;

  private:
    void start_on_pipes(const std::string& path, const std::vector<std::string>& args,
                        const ProcessOptions& options);
    void start_on_terminal(const std::string& path, const std::vector<std::string>& args,
                           const ProcessOptions& options);
    bool read_some(long long deadline_ms, std::size_t max = 65536);
    ProcessId waited() const;
    void wait_until(long long deadline_ms);

    ProcessHandles h_; // the platform's ids and ends of the program
    bool terminal_ = false;
    bool reaped_ = false;
    ProcessResult result_;
};

// Runs path (after options.wrapper) with options.input on its standard
// input, to its end or options.timeout_seconds.
ProcessResult run_process(const std::string& path, const ProcessOptions& options);

// As run_process, with arguments and the environment settings given.
ProcessResult run(const std::string& path, const std::vector<std::string>& args,
                  const std::string& input,
                  const std::vector<std::pair<std::string, std::string>>& env = {},
                  Stdout stdout_mode = Stdout::Pipe);

#ifdef TEST_PROGRAMS_DIR
// A program built beside the tests, by name.
inline std::string program(const std::string& name) {
    return std::string(TEST_PROGRAMS_DIR) + "/" + name;
}
#endif

// The modes a fresh pseudo-terminal gets, with the output's LF to CR LF
// mapping off so that the bytes read back are exactly those written.
TerminalModes test_modes();
bool same_modes(const TerminalModes& a, const TerminalModes& b);

// A fresh directory under TMPDIR (or /tmp), removed with its contents on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Creates a regular file (with its parent directories) holding content.
    void write_file(const std::string& relative, const std::string& content = "x") const;

  private:
    std::string path_;
};

} // namespace e2e
