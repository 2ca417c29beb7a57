// Invariants shared by the fuzz targets: a broken one aborts, which
// libFuzzer reports as a crash together with the input.
#pragma once

#include "tests/support/fake_machine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// Stands in for the DOS layer and refuses to take more than a bounded amount
// of output, so that a format that legitimately writes for ever ends the
// input instead of hanging the fuzzer.
struct OutputLimit {};

class BoundedMachine : public fake::FakeMachine {
  public:
    static constexpr std::size_t max_output = 1 << 16;
    void display_output(uint8_t byte) override {
        fake::FakeMachine::display_output(byte);
        check();
    }
    void print_string(const uint8_t* text) override {
        fake::FakeMachine::print_string(text);
        check();
    }

  private:
    void check() const {
        if (output.size() > max_output) {
            throw OutputLimit{};
        }
    }
};

// A reason given to the user: some text, on one line, of printable bytes.
inline void require_plain_line(std::string_view text) {
    require(!text.empty(), "a reason has a text");
    for (const char c : text) {
        require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a reason is one plain line");
    }
}

inline bool hex_field(std::string_view s) {
    if (s.size() != 5 || s[0] != ' ') {
        return false;
    }
    for (char c : s.substr(1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// Five characters: blanks, then at least one digit, right-aligned.
inline bool decimal_field(std::string_view s, uint16_t& value) {
    if (s.size() != 5) {
        return false;
    }
    std::size_t i = 0;
    while (i < 5 && s[i] == ' ') {
        ++i;
    }
    if (i == 5) {
        return false;
    }
    uint32_t v = 0;
    for (; i < 5; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        v = v * 10 + static_cast<uint32_t>(s[i] - '0');
    }
    value = static_cast<uint16_t>(v);
    return v <= 0xFFFF;
}

struct Report {
    std::string message;
    uint16_t number = 0;
    uint8_t status = 0; // 0 when the report shows none
};

// The run-time error report that ends out: a CR LF, then exactly three lines
// each ended by CR LF, and nothing after them. Aborts when out does not end
// with one.
inline Report final_report(const std::string& out) {
    constexpr std::string_view opening = "\r\n? Error: ";
    const std::size_t at = out.rfind(opening);
    require(at != std::string::npos, "the output ends with an error report");
    std::string_view rest = std::string_view(out).substr(at + 2);
    std::string_view lines[3];
    for (auto& line : lines) {
        const std::size_t end = rest.find("\r\n");
        require(end != std::string_view::npos, "every report line ends with CR LF");
        line = rest.substr(0, end);
        require(line.find_first_of("\r\n") == std::string_view::npos,
                "no CR or LF inside a report line");
        rest.remove_prefix(end + 2);
    }
    require(rest.empty(), "nothing follows the three lines of the report");

    Report report;
    report.message = std::string(lines[0].substr(9));
    require(report.message.size() <= 78, "the message has at most 78 characters");

    std::string_view code = lines[1];
    require(code.substr(0, 12) == "  Error Code", "the second line opens with Error Code");
    require(decimal_field(code.substr(12, 5), report.number), "the number is a decimal field");
    code.remove_prefix(std::min<std::size_t>(code.size(), 17));
    if (!code.empty()) {
        require(code.substr(0, 9) == ", Status " && hex_field(code.substr(9)),
                "the status is a hexadecimal field after \", Status \"");
        report.status = static_cast<uint8_t>(std::stoul(std::string(code.substr(10)), nullptr, 16));
        require(report.status != 0, "a status of 0 is not shown");
    }

    const std::string_view pc = lines[2];
    require(pc.size() == 4 + 5 + 1 + 5 + 6 + 5 + 6 + 5 + 6 + 5, "the last line has its width");
    require(pc.substr(0, 4) == "PC =" && hex_field(pc.substr(4, 5)) && pc.substr(9, 1) == ":" &&
                hex_field(pc.substr(10, 5)) && pc.substr(15, 6) == "; SS =" &&
                hex_field(pc.substr(21, 5)) && pc.substr(26, 6) == ", FP =" &&
                hex_field(pc.substr(32, 5)) && pc.substr(37, 6) == ", SP =" &&
                hex_field(pc.substr(43, 5)),
            "the last line shows PC, SS, FP and SP as hexadecimal fields");
    return report;
}

inline bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace fuzzcheck
