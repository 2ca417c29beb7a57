#include "console/console_unit.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void put(const std::string& text) {
    put_chars(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size()));
}

void record(const std::string& text) {
    put(text);
    end_record();
}

// What a test program does between console_init and its end; the bytes
// are taken before the end of the program adds anything.
std::vector<std::string> script;
std::string captured;
fake::FakeMachine* machine_in_use = nullptr;

void write_records_then_capture() {
    for (const std::string& r : script) {
        record(r);
    }
    captured = machine_in_use->output;
}

class Records : public ::testing::Test {
  protected:
    Records() { machine_in_use = &machine; }
    ~Records() override { machine_in_use = nullptr; }

    std::string written_by(std::vector<std::string> records) {
        script = std::move(records);
        captured.clear();
        machine.output.clear();
        fake::run_program(write_records_then_capture);
        return captured;
    }

    fake::FakeMachine machine;
};

TEST_F(Records, CarriageControlAsFirstRecordAndAfterAnother) {
    struct Case {
        char control;
        std::string first; // bytes of "<control>AB" as the program's first record
        std::string later; // bytes of the same record after a record " X"
    };
    const std::vector<Case> cases = {
        {' ', "AB", "X\r\nAB"},         {'+', "\rAB", "X\rAB"},
        {'0', "\r\n\nAB", "X\r\n\nAB"}, {'1', "\r\n\f\b \rAB", "X\r\n\f\b \rAB"},
        {',', "\r\nAB", "X\r\nAB"},     {'-', "\r\nAB", "X\r\nAB"},
        {'.', "\r\nAB", "X\r\nAB"},     {'/', "\r\nAB", "X\r\nAB"},
        {'Q', "\r\nAB", "X\r\nAB"},
    };
    for (const Case& c : cases) {
        const std::string rec = std::string(1, c.control) + "AB";
        EXPECT_EQ(written_by({rec}), c.first) << "control " << c.control;
        EXPECT_EQ(written_by({" X", rec}), c.later) << "control " << c.control;
    }
}

} // namespace
