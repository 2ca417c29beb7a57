// Runs a program with piped standard input and captured standard output and
// error, with a time limit, for the end-to-end tests of the host console.
#pragma once

#include "tests/support/run_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host_console {

// Where the program's standard output goes.
enum class Stdout { Pipe, DevFull, ClosedPipe };

// The test helpers read status only through exited_with and killed_by, which also check timed_out.
struct Finished {
    std::string out;
    std::string err;
    int status = -1; // as waitpid gives it
    bool timed_out = false;
};

inline std::string program(const std::string& name) {
    return std::string(TEST_PROGRAMS_DIR) + "/" + name;
}

class Process {
  public:
    // The child runs as soon as the object exists: its pipe ends become descriptors 0, 1 and 2,
    // and the parent keeps the opposite ends in in_, out_ and err_.
    Process(const std::string& path, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env = {},
            Stdout stdout_mode = Stdout::Pipe) {
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
            std::abort();
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            if (stdout_mode == Stdout::DevFull) {
                const int full = ::open("/dev/full", O_WRONLY);
                ::dup2(full, 1);
            } else {
                ::dup2(out[1], 1);
            }
            ::dup2(err[1], 2);
            // The child must drop its own copy of in[1]: while a write end stays open, reading
            // standard input would never come to an end.
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
                ::close(fd);
            }
            for (const auto& [name, value] : env) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            ::signal(SIGPIPE, SIG_DFL);
            e2e::exec_program(path, args);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        // Once no read end is left, a write by the child raises SIGPIPE, which was set back to its
        // default action before the program started.
        if (stdout_mode == Stdout::ClosedPipe) {
            ::close(out_);
            out_ = -1;
        }
        ::fcntl(in_, F_SETFL, O_NONBLOCK);
    }
    // A test that leaves early through an ASSERT never reaches finish, so the child is killed and
    // reaped here.
    ~Process() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // A copy would close the same descriptors and kill the same child a second time.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }

    // Reads standard output until it holds at least n bytes or ms pass.
    std::string read_out(std::size_t n, int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The text gathers over calls, so n counts from the start of the run: after read_out(10,
        // ms), read_out(11, ms) waits for one more byte, not eleven.
        while (result_.out.size() < n && out_ >= 0) {
            // The time left is worked out anew from one fixed deadline, so a child that writes in
            // small pieces cannot stretch the limit.
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now())
                                                  .count());
            if (left <= 0) {
                break;
            }
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) {
                break;
            }
            // At end of file out_ stays open; finish then meets the same end and closes it.
            if (!take(out_, result_.out)) {
                break;
            }
        }
        return result_.out;
    }

    void close_input() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
    }

    // Writes input, closes standard input and collects everything until the
    // process ends, killing it after ms.
    Finished finish(const std::string& input, int ms = 10000) {
        std::size_t written = 0;
        if (input.empty()) {
            close_input();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Output is drained while input is still being written; otherwise the child could block on
        // a full output pipe while the parent waits for room in the input pipe. The loop ends when
        // both output streams have closed.
        while (out_ >= 0 || err_ >= 0) {
            const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  deadline - std::chrono::steady_clock::now())
                                                  .count());
            if (left <= 0) {
                // With this set, exited_with and killed_by both give false, so the SIGKILL sent
                // here is not taken for the child's own ending.
                result_.timed_out = true;
                ::kill(pid_, SIGKILL);
                break;
            }
            // poll skips entries with a negative descriptor and leaves their revents at 0, so
            // streams already closed need no case of their own.
            pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {in_, POLLOUT, 0}};
            if (::poll(fds, 3, left) < 0 && errno != EINTR) {
                break;
            }
            // Not only POLLIN counts: a hang-up with no data must reach take as well, whose read
            // of 0 bytes closes the stream.
            if (fds[0].revents != 0 && !take(out_, result_.out)) {
                ::close(out_);
                out_ = -1;
            }
            if (fds[1].revents != 0 && !take(err_, result_.err)) {
                ::close(err_);
                err_ = -1;
            }
            if (in_ >= 0 && fds[2].revents != 0) {
                // The reader of the input is gone, and a write now would raise SIGPIPE in the test
                // process itself, so the rest of the input is dropped.
                if ((fds[2].revents & (POLLERR | POLLHUP)) != 0) {
                    close_input();
                } else {
                    // The descriptor does not block, so a long input goes out in parts: if 65536
                    // of 100000 bytes fit, written becomes 65536 and the next round offers the
                    // other 34464.
                    const ssize_t n = ::write(in_, input.data() + written, input.size() - written);
                    if (n > 0) {
                        written += static_cast<std::size_t>(n);
                    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                        close_input();
                    }
                    if (written == input.size()) {
                        close_input();
                    }
                }
            }
        }
        // After a timeout or a failed poll the input may still be open.
        close_input();
        ::waitpid(pid_, &result_.status, 0);
        // Keeps the destructor from signalling a process number that the system may have given to
        // another process.
        reaped_ = true;
        return result_;
    }

  private:
    // False means end of file or a lasting error, and the caller stops reading. EINTR and EAGAIN
    // give true with nothing added, so the stream is tried again.
    static bool take(int fd, std::string& into) {
        char chunk[65536];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            into.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
    Finished result_;
};

inline Finished run(const std::string& path, const std::vector<std::string>& args,
                    const std::string& input,
                    const std::vector<std::pair<std::string, std::string>>& env = {},
                    Stdout stdout_mode = Stdout::Pipe) {
    Process p(path, args, env, stdout_mode);
    return p.finish(input);
}

inline bool exited_with(const Finished& f, int code) {
    return !f.timed_out && WIFEXITED(f.status) && WEXITSTATUS(f.status) == code;
}

inline bool killed_by(const Finished& f, int signo) {
    return !f.timed_out && WIFSIGNALED(f.status) && WTERMSIG(f.status) == signo;
}

} // namespace host_console
