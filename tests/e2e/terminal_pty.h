// A program run on a pseudo-terminal for the terminal tests: keys typed
// into the master side, the bytes the terminal receives read back with
// time limits, and the terminal's modes compared before and after.
#pragma once

#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace terminal_test {

// The modes a fresh pseudo-terminal gets, with the output's LF to CR LF
// mapping off so that the bytes read back are exactly those written.
inline termios test_modes() {
    int master = -1;
    int slave = -1;
    termios modes{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(master);
        ::close(slave);
    }
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    return modes;
}

inline bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

struct Ended {
    std::string screen; // everything the terminal received
    int status = -1;
    bool timed_out = false;
};

class PtyProcess {
  public:
    PtyProcess(const std::string& path, const std::vector<std::string>& args,
               const std::string& directory = "") {
        termios modes = test_modes();
        winsize size{24, 80, 0, 0};
        pid_ = ::forkpty(&master_, nullptr, &modes, &size);
        if (pid_ == 0) {
            if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
                ::_exit(126);
            }
            e2e::exec_program(path, args);
        }
        if (pid_ > 0) {
            ::tcgetattr(master_, &before_);
        }
    }
    ~PtyProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const termios& modes_before() const { return before_; }
    termios modes_now() const {
        termios now{};
        ::tcgetattr(master_, &now);
        return now;
    }

    void type(const std::string& keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads until the screen so far ends with wanted, or ms pass. True if
    // it does.
    bool wait_for(const std::string& wanted, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!ends_with(wanted)) {
            if (!read_some(deadline)) {
                return ends_with(wanted);
            }
        }
        return true;
    }

    // Reads until the screen so far holds wanted at least times times, or ms
    // pass. True if it does.
    bool wait_for_count(const std::string& wanted, std::size_t times, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (count(wanted) < times) {
            if (!read_some(deadline)) {
                return count(wanted) >= times;
            }
        }
        return true;
    }

    // Waits until the program has switched the terminal to raw mode.
    bool wait_for_raw(int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while ((modes_now().c_lflag & ICANON) != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            ::usleep(2000);
        }
        return true;
    }

    // The screen up to now, taking whatever arrives within ms.
    const std::string& screen(int ms = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (read_some(deadline)) {
        }
        return screen_;
    }

    // Reads until the program closes the terminal and ends, killing it
    // after ms.
    Ended end(int ms = 5000) {
        Ended e;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (read_some(deadline)) {
        }
        for (;;) {
            const pid_t done = ::waitpid(pid_, &e.status, WNOHANG);
            if (done == pid_) {
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                e.timed_out = true;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &e.status, 0);
                break;
            }
            ::usleep(5000);
        }
        reaped_ = true;
        e.screen = screen_;
        return e;
    }

  private:
    std::size_t count(const std::string& wanted) const {
        std::size_t n = 0;
        for (std::size_t at = screen_.find(wanted); at != std::string::npos;
             at = screen_.find(wanted, at + wanted.size())) {
            ++n;
        }
        return n;
    }

    bool ends_with(const std::string& wanted) const {
        return screen_.size() >= wanted.size() &&
               screen_.compare(screen_.size() - wanted.size(), wanted.size(), wanted) == 0;
    }

    // One read within the deadline; false at its end, or when the program
    // has closed the terminal (EIO).
    bool read_some(std::chrono::steady_clock::time_point deadline) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now())
                                              .count());
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, left > 0 ? left : 0) <= 0) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        screen_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    termios before_{};
    std::string screen_;
    bool reaped_ = false;
};

inline bool exited_with(const Ended& e, int code) {
    return !e.timed_out && WIFEXITED(e.status) && WEXITSTATUS(e.status) == code;
}

inline bool killed_by(const Ended& e, int signo) {
    return !e.timed_out && WIFSIGNALED(e.status) && WTERMSIG(e.status) == signo;
}

// Names parameterised cases after their description: letters and digits
// kept, every other character "_".
struct NameFromDescription {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* p = info.param.name; *p != 0; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
        }
        return name;
    }
};

} // namespace terminal_test
