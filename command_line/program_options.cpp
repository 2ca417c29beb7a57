/*
 * Looks for the first --help or --version and, when one is there, writes the reply straight to the
 * descriptor and ends the process. request_of decides, answer replies and exits, and write_all
 * carries on after short or interrupted writes. Without a request, control goes back to the
 * caller.
 */
#include "command_line/program_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

enum class Request { none, help, version };

Request request_of(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") {
            break;
        }
        if (word == "--help") {
            return Request::help;
        }
        if (word == "--version") {
            return Request::version;
        }
    }
    return Request::none;
}

// The whole text to a file descriptor; false with errno set when that fails.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too: nothing was taken, and trying again could loop for ever.
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

[[noreturn]] void answer(std::string_view name, std::string_view text) {
    if (write_all(STDOUT_FILENO, text)) {
        std::exit(0);
    }
    const std::string message = std::string(name) + ": write error: " + std::strerror(errno) + "\n";
    // The result is dropped, since the exit status still reports the failure.
    write_all(STDERR_FILENO, message);
    std::exit(1);
}

// "drivelist (dosconsole) 1.0.0" and a line end.
std::string version_line(std::string_view name) {
    return std::string(name) + " (" PACKAGE_NAME ") " PACKAGE_VERSION "\n";
}

} // namespace

void answer_program_options(int argc, const char* const* argv, const ProgramText& program) {
    switch (request_of(argc, argv)) {
    case Request::help:
        // answer does not return, so this case cannot run on into the next one.
        answer(program.name, program.usage);
    case Request::version:
        answer(program.name, version_line(program.name));
    case Request::none:
        break;
    }
}
