// The format scanner and editors: a format text and a list of items in, the
// record bytes or exactly one run-time error report out.
//
// Input: the first line is the format text; a first byte "*" passes the rest
// with the length 32767 and a CR after it, as the programs pass their
// formats. Each further line is one item: "i N" a 16-bit integer, "l N" a
// 32-bit integer, "a TEXT" a character item, anything else is skipped.
#include "console/format/format_write.h"
#include "console/life/startup.h"
#include "fuzz/fuzz_checks.h"
#include "tests/support/runtime_harness.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class ItemKind : uint8_t { int16, int32, chars };

struct Item {
    ItemKind kind;
    int64_t value;
    std::string text;
};

struct Statement {
    std::vector<uint8_t> format; // the bytes the format's address points at
    uint16_t length;
    std::vector<Item> items;
};

constexpr std::size_t max_items = 64;
constexpr uint16_t long_length = 32767;
// Literal characters and blanks the format may put, counting group repeats,
// before the input is left alone as one that only takes time.
constexpr uint64_t max_work = 20000;

// The statement the program below runs; program_start takes a plain routine.
const Statement* running = nullptr;

Statement parse_input(const uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t line_end = input.find('\n');
    std::string first = input.substr(0, line_end);
    Statement statement;
    if (!first.empty() && first[0] == '*') {
        statement.format.assign(long_length, 0);
        const std::size_t n = std::min<std::size_t>(first.size() - 1, long_length - 1);
        std::copy_n(first.begin() + 1, n, statement.format.begin());
        statement.format[n] = '\r';
        statement.length = long_length;
    } else {
        first.resize(std::min<std::size_t>(first.size(), long_length));
        statement.format.assign(first.begin(), first.end());
        statement.length = static_cast<uint16_t>(first.size());
    }
    while (line_end != std::string::npos && statement.items.size() < max_items) {
        const std::size_t start = line_end + 1;
        line_end = input.find('\n', start);
        const std::string line = input.substr(start, line_end - start);
        if (line.size() < 2) {
            continue;
        }
        const std::string rest = line.substr(2);
        if (line[0] == 'i') {
            statement.items.push_back(
                {ItemKind::int16, std::strtoll(rest.c_str(), nullptr, 10), {}});
        } else if (line[0] == 'l') {
            statement.items.push_back(
                {ItemKind::int32, std::strtoll(rest.c_str(), nullptr, 10), {}});
        } else if (line[0] == 'a') {
            statement.items.push_back({ItemKind::chars, 0, rest.substr(0, 255)});
        }
    }
    return statement;
}

// An upper bound of the blanks and literal characters the scan can put in
// one pass, with every count taken as 16 bits and every group repeated as
// often as its count says. Generous: digits in literals count too.
uint64_t work_bound(const Statement& statement) {
    std::vector<uint64_t> multipliers{1};
    uint64_t work = 0;
    uint16_t count = 0;
    bool counted = false;
    const auto n = std::min<std::size_t>(statement.format.size(), statement.length);
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t c = statement.format[i];
        if (c >= '0' && c <= '9') {
            count = static_cast<uint16_t>(count * 10 + (c - '0'));
            counted = true;
            continue;
        }
        if (c == ' ') {
            continue;
        }
        const uint64_t times = counted ? std::max<uint64_t>(count, 1) : 1;
        if (c == '(') {
            multipliers.push_back(std::min<uint64_t>(multipliers.back() * times, max_work + 1));
        } else if (c == ')' && multipliers.size() > 1) {
            multipliers.pop_back();
        }
        work += multipliers.back() * times;
        if (work > max_work) {
            return work;
        }
        count = 0;
        counted = false;
    }
    return work;
}

void run_statement() {
    const Statement& s = *running;
    format_write_begin(0, 0, s.length, s.format.data());
    for (const Item& item : s.items) {
        switch (item.kind) {
        case ItemKind::int16:
            format_write_int16(static_cast<int16_t>(item.value));
            break;
        case ItemKind::int32:
            format_write_int32(static_cast<int32_t>(item.value));
            break;
        case ItemKind::chars:
            format_write_chars(static_cast<uint16_t>(item.text.size()),
                               reinterpret_cast<const uint8_t*>(item.text.data()));
            break;
        }
    }
    format_write_end();
    program_stop(1, 0, 0, nullptr);
}

bool format_error(uint16_t number) {
    static constexpr uint16_t numbers[] = {1200, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211,
                                           1212, 1213, 1214, 1215, 1217, 1218, 1219, 1220, 1221,
                                           1222, 1223, 1224, 1225, 1226, 1227, 1228, 1232, 1241,
                                           1246, 1248, 1249, 1250, 1275, 1291};
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

// The width w of a format that is exactly (1X,Iw), with w from 1 to 99, or 0.
int simple_integer_width(const Statement& statement) {
    const std::string text(statement.format.begin(), statement.format.end());
    if (text.size() < 7 || text.size() > 8 || text.compare(0, 5, "(1X,I") != 0 ||
        text.back() != ')') {
        return 0;
    }
    const std::string digits = text.substr(5, text.size() - 6);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') {
        return 0;
    }
    return std::stoi(digits);
}

// Iw of v: right-justified, a "-" before the digits, w asterisks when it
// does not fit.
std::string integer_field(int64_t v, int w) {
    const std::string digits = std::to_string(v < 0 ? -v : v);
    const int room = w - (v < 0 ? 1 : 0) - static_cast<int>(digits.size());
    if (room < 0) {
        return std::string(static_cast<std::size_t>(w), '*');
    }
    return std::string(static_cast<std::size_t>(room), ' ') + (v < 0 ? "-" : "") + digits;
}

// (1X,Iw) with integer items only: one record per item, the format reverting
// for each; the first record needs no line end, each later one starts with
// CR LF; -2147483648 ends it with error 1275 after the records before.
// Checks the output up to the stop message or the report.
void check_simple_integer_format(const Statement& statement, const std::string& out, int status) {
    using fuzzcheck::require;
    const int w = simple_integer_width(statement);
    if (w == 0 || std::any_of(statement.items.begin(), statement.items.end(),
                              [](const Item& item) { return item.kind == ItemKind::chars; })) {
        return;
    }
    std::string expected;
    bool refused = false;
    for (std::size_t k = 0; k < statement.items.size(); ++k) {
        const Item& item = statement.items[k];
        const int64_t v = item.kind == ItemKind::int16 ? static_cast<int16_t>(item.value)
                                                       : static_cast<int32_t>(item.value);
        if (v == INT32_MIN) {
            refused = true;
            break;
        }
        expected += (k == 0 ? "" : "\r\n") + integer_field(v, w);
    }
    if (refused) {
        require(status == 1 && out.compare(0, expected.size(), expected) == 0 &&
                    fuzzcheck::final_report(out).number == 1275,
                "(1X,Iw) writes the records before the refused value, then error 1275");
        require(out.find("\r\n? Error: ", expected.size()) == expected.size(),
                "the report follows the records already written");
        return;
    }
    require(status == 0 && out == expected + "\r\nStop - Program terminated.\r\n",
            "(1X,Iw) writes one record per item");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const Statement statement = parse_input(data, size);
    if (work_bound(statement) > max_work) {
        return -1; // a format that only takes time: not kept in the corpus
    }
    fuzzcheck::BoundedMachine machine;
    running = &statement;
    int status = -1;
    try {
        status = fake::run_program(run_statement);
    } catch (const fuzzcheck::OutputLimit&) {
        running = nullptr;
        return -1;
    }
    running = nullptr;

    using fuzzcheck::require;
    require(status == 0 || status == 1, "the program ends through 4Ch with status 0 or 1");
    check_simple_integer_format(statement, machine.output, status);
    if (status == 0) {
        require(fuzzcheck::ends_with(machine.output, "\r\nStop - Program terminated.\r\n"),
                "a statement that ends normally is followed by the stop message");
        return 0;
    }
    const fuzzcheck::Report report = fuzzcheck::final_report(machine.output);
    require(format_error(report.number), "the error is one of the format errors");
    require(report.status == 14, "format errors have the status 14");
    require(report.message == "Data format error in file USER", "the message names USER");
    return 0;
}
