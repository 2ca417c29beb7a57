// The free-form reader: typed lines in, one per input line; the values read
// and then exactly one run-time error report out (the reads go on until the
// input is refused or ends, as drivelist's do).
#include "console/list_read.h"
#include "console/status_words.h"
#include "fuzz/fuzz_checks.h"
#include "tests/support/runtime_harness.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t max_lines = 64;
constexpr std::size_t typed_room = 126;

struct Read {
    int lines_before; // typed lines read before the READ began
    int lines_after;
    int16_t value;
};

// What the program below works with; program_start takes a plain routine.
fake::FakeMachine* machine = nullptr;
std::vector<Read>* reads = nullptr;

void read_for_ever() {
    int16_t value = 0;
    for (;;) {
        Read read{machine->lines_read(), 0, 0};
        list_read_begin(0, 1);
        list_read_int16(&value);
        list_read_end();
        read.lines_after = machine->lines_read();
        read.value = value;
        reads->push_back(read);
    }
}

std::vector<std::string> split_lines(const uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < input.size() && lines.size() < max_lines) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        lines.push_back(input.substr(start, std::min(end - start, typed_room)));
        start = end + 1;
    }
    return lines;
}

// What DOS echoes for a line typed with type(): the characters, Ctrl-Z as
// "^Z", and the Enter's CR; the run-time adds the LF.
std::string echo_of(const std::string& line) {
    std::string echo;
    for (char c : line) {
        echo += c == 0x1A ? std::string("^Z") : std::string(1, c);
    }
    return echo + "\r\n";
}

// A line that holds nothing but a decimal integer in the 16-bit range, with
// blanks around it: it must read as exactly that value, in one line.
bool plain_integer(const std::string& line, int16_t& value) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        return false;
    }
    const std::size_t last = line.find_last_not_of(' ');
    const std::string token = line.substr(first, last - first + 1);
    std::size_t digits = token[0] == '+' || token[0] == '-' ? 1 : 0;
    if (token.size() == digits || token.size() - digits > 5 ||
        !std::all_of(token.begin() + static_cast<std::ptrdiff_t>(digits), token.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const long v = std::stol(token);
    if (v < -32768 || v > 32767) {
        return false;
    }
    value = static_cast<int16_t>(v);
    return true;
}

uint8_t status_of(uint16_t number) {
    switch (number) {
    case 1251:
    case 1273:
    case 1274:
        return 14;
    case 1281:
    case 1282:
    case 1283:
        return 17;
    case 1298:
        return 3;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    const std::vector<std::string> lines = split_lines(data, size);
    fake::FakeMachine fake_machine;
    for (const std::string& line : lines) {
        fake_machine.type(line);
    }
    std::vector<Read> done;
    machine = &fake_machine;
    reads = &done;
    const int status = fake::run_program(read_for_ever);
    machine = nullptr;
    reads = nullptr;

    require(status == 1, "the reads end only with an error report and status 1");

    // Before the report: the echo of every line read, each followed by LF.
    std::string echoes;
    for (int i = 0; i < fake_machine.lines_read(); ++i) {
        echoes += i < static_cast<int>(lines.size()) ? echo_of(lines[static_cast<std::size_t>(i)])
                                                     : std::string("\r\n");
    }
    const std::string& out = fake_machine.output;
    require(out.compare(0, echoes.size(), echoes) == 0, "the lines read are echoed, each with LF");
    const fuzzcheck::Report report = fuzzcheck::final_report(out);
    require(out.size() > echoes.size() && out.find("\r\n? Error: ", echoes.size()) == echoes.size(),
            "the report follows the last line read");
    require(status_of(report.number) != 0, "the error is one of the free-form input errors");
    require(report.status == status_of(report.number), "each error has its own status");
    require(report.message == std::string(StatusWords[report.status]) + " error in file USER",
            "the message is the status word and the console's name");
    if (report.number == 1298) {
        const auto last = static_cast<std::size_t>(fake_machine.lines_read());
        require(last > lines.size() ||
                    (last > 0 && lines[last - 1].find('\x1A') != std::string::npos),
                "the end of input comes from a Ctrl-Z or from the end of the lines");
    }

    for (const Read& read : done) {
        require(read.lines_after > read.lines_before, "every READ takes at least one line");
        int16_t expected = 0;
        const auto first = static_cast<std::size_t>(read.lines_before);
        if (first < lines.size() && plain_integer(lines[first], expected)) {
            require(read.value == expected, "a plain integer reads as itself");
            require(read.lines_after == read.lines_before + 1, "a plain integer takes one line");
        }
    }
    return 0;
}
