// The free-form reader: typed lines in, one per input line; the values read
// and then exactly one run-time error report out (the reads go on until the
// input is refused or ends, as drivelist's do).
#include "console/errors/status_words.h"
#include "console/list_read/list_read.h"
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

// A line that holds one bare token, with blanks around it and no
// character that the scanner treats apart (a CR ends the typed line): the
// READ takes exactly that token from it.
bool single_token(const std::string& line, std::string& token) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        return false;
    }
    const std::size_t last = line.find_last_not_of(' ');
    token = line.substr(first, last - first + 1);
    return token.find_first_of(std::string(" \t\r,/()'*\x1A")) == std::string::npos;
}

// What the token reads as: a sign, an optional radix prefix "r#" (r up to
// 36, 0 or none meaning 16), then digits of that radix, within 32 bits.
// Returns 0 and the value, or the error number: 1274 for no integer, 1251
// for one outside 16 bits.
uint16_t reference_read(const std::string& token, int16_t& value) {
    int64_t v = 0;
    int64_t radix = 10;
    bool prefix = false;
    bool negative = false;
    bool signed_yet = false;
    for (const char ch : token) {
        const auto c = static_cast<uint8_t>(ch);
        if (!signed_yet && (c == '-' || c == '+')) {
            negative = c == '-';
            signed_yet = true;
            continue;
        }
        signed_yet = true;
        int64_t d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a') {
            d = c - 0x57;
        } else if (c >= 'A') {
            d = c - 0x37;
        } else if (c == '#' && !prefix) {
            if (v > 36) {
                return 1274;
            }
            radix = v == 0 ? 16 : v;
            v = 0;
            prefix = true;
            continue;
        } else {
            return 1274;
        }
        if (d >= radix) {
            return 1274;
        }
        v = v * radix + d;
        if (v > INT32_MAX) {
            return 1274;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v < INT16_MIN || v > INT16_MAX) {
        return 1251;
    }
    value = static_cast<int16_t>(v);
    return 0;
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

    // A READ whose first line is one bare token reads it as the reference
    // does: the value, or the report of the READ that failed.
    std::string token;
    for (const Read& read : done) {
        require(read.lines_after > read.lines_before, "every READ takes at least one line");
        const auto first = static_cast<std::size_t>(read.lines_before);
        int16_t expected = 0;
        if (first < lines.size() && single_token(lines[first], token)) {
            require(reference_read(token, expected) == 0, "a token that is no integer is refused");
            require(read.value == expected, "a token reads as its value");
            require(read.lines_after == read.lines_before + 1, "a token takes one line");
        }
    }
    const auto failing = static_cast<std::size_t>(done.empty() ? 0 : done.back().lines_after);
    int16_t ignored = 0;
    if (failing < lines.size() && static_cast<std::size_t>(fake_machine.lines_read()) > failing &&
        single_token(lines[failing], token)) {
        require(reference_read(token, ignored) == report.number,
                "a token that is no 16-bit integer is refused with its error");
    }
    return 0;
}
