/*
 * Looks for the first --help or --version, writes its text to standard output and ends the
 * process; without either, control returns to the caller.
 */
#include "command_line/program_options.h"

#include "command_line/standard_streams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using command_line::standard_error;
using command_line::standard_output;
using command_line::write_all;

namespace {

enum class Request { none, help, version };

// For example, "-- --help" gives none, and "x --version --help" gives version.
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

[[noreturn]] void answer(std::string_view name, std::string_view text) {
    if (write_all(standard_output, text)) {
        std::exit(0);
    }
    const std::string message = std::string(name) + ": write error: " + std::strerror(errno) + "\n";
    // The result is dropped: the status is 1 either way.
    write_all(standard_error, message);
    std::exit(1);
}

// "drivelist (dosconsole) 1.0.0" and a line end.
std::string version_line(std::string_view name) {
    // Both macros must be string literals, joined to their neighbours at compile time.
    return std::string(name) + " (" PACKAGE_NAME ") " PACKAGE_VERSION "\n";
}

} // namespace

void answer_program_options(int argc, const char* const* argv, const ProgramText& program) {
    switch (request_of(argc, argv)) {
    case Request::help:
        // answer does not return, so no case runs on into the next.
        answer(program.name, program.usage);
    case Request::version:
        answer(program.name, version_line(program.name));
    case Request::none:
        break;
    }
}
