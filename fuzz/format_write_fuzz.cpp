// The format scanner and editors: a format text and a list of items in, the
// record bytes or exactly one run-time error report out.
//
// Input: the first line is the format text; a first byte "*" passes the rest
// with the length 32767 and a CR after it, as the programs pass their
// formats. Each further line is one item: "i N" a 16-bit integer, "l N" a
// 32-bit integer, "a TEXT" a character item, anything else is skipped.
#include "console/format_write.h"
#include "console/startup.h"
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
