// Runs a program with piped standard input for end-to-end tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_status = -1; // when it exited
    int signal = 0;       // when a signal ended it
    bool timed_out = false;
};

struct ProcessOptions {
    std::string input;                                    // written to standard input, then closed
    std::string cwd;                                      // empty: inherit
    std::vector<std::pair<std::string, std::string>> env; // set on top of the environment
    std::vector<std::string> unset;                       // removed from the environment
    std::vector<std::string> wrapper;                     // e.g. {"faketime", "..."}
    int timeout_seconds = 30;
};

ProcessResult run_process(const std::string& path, const ProcessOptions& options);

// In a forked child: runs path with args (argv[0] is path), or ends the
// child with status 127.
[[noreturn]] void exec_program(const std::string& path, const std::vector<std::string>& args);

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
