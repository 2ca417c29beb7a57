/*
 * Runs small programs on a simulated machine and compares the bytes that reach its console with
 * the expected ones. The first character of a record is carriage control and decides what goes out
 * before the text; the line end of a finished record stays pending until something follows it. The
 * fixture passes records to the program body through file variables, and the body copies the
 * output back before the end of the program adds to it. Tests that need the ending, or a held
 * record, run a body of their own and read the machine's output directly.
 */
#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "dos/dos.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fake::put;
using fake::record;

void end_program() {
    program_stop(1, 0, 0, nullptr);
}

// The leading line end closes the line the last record left open, so the text expected in front of
// it carries none.
const std::string stop_lines = "\r\nStop - Program terminated.\r\n";

// The records a test program writes, and the bytes on the console once it
// has written them (before the end of the program adds its own).
std::vector<std::string> script;
std::string captured;
// Lets the body reach the fixture's machine, since it runs as a plain function without captures.
// It is set while a fixture exists and is read without a null check.
fake::FakeMachine* machine_in_use = nullptr;

void write_script_then_capture() {
    for (const std::string& r : script) {
        record(r);
    }
    // Taken here, inside the program, because a line end still pending would be written once the
    // body returns.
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
        EXPECT_EQ(fake::run_program(write_script_then_capture), 0);
        return captured;
    }

    fake::FakeMachine machine;
};

TEST_F(Records, CarriageControlAsFirstRecordAndAfterAnother) {
    struct Case {
        char control;
        std::string first; // "<control>AB" as the program's first record
        std::string later; // the same record after the record " X"
    };
    // A blank writes nothing at the start of a line and a line end after another record. '0' adds
    // a second line feed, '+' returns to the start of the same line, and a character with no
    // meaning of its own, such as 'Q', starts a new line even as the first record.
    const std::vector<Case> cases = {
        {' ', "AB", "X\r\nAB"},         {'+', "\rAB", "X\rAB"},
        {'0', "\r\n\nAB", "X\r\n\nAB"}, {'1', "\r\n\f\b \rAB", "X\r\n\f\b \rAB"},
        {',', "\r\nAB", "X\r\nAB"},     {'-', "\r\nAB", "X\r\nAB"},
        {'.', "\r\nAB", "X\r\nAB"},     {'/', "\r\nAB", "X\r\nAB"},
        {'Q', "\r\nAB", "X\r\nAB"},     {'\0', "\r\nAB", "X\r\nAB"},
    };
    for (const Case& c : cases) {
        // The count constructor keeps '\0' as a real first character; built from a C string, that
        // record would lose its control.
        const std::string rec = std::string(1, c.control) + "AB";
        EXPECT_EQ(written_by({rec}), c.first) << "control " << int{c.control};
        EXPECT_EQ(written_by({" X", rec}), c.later) << "control " << int{c.control};
    }
}

TEST_F(Records, EmptyRecordAtLineStartActsAsABlank) {
    EXPECT_EQ(written_by({""}), "");
    // The empty record ends the line of X and leaves its own line end pending, hence one line end
    // here and two once " Y" follows.
    EXPECT_EQ(written_by({" X", ""}), "X\r\n");
    EXPECT_EQ(written_by({" X", "", " Y"}), "X\r\n\r\nY");
}

TEST_F(Records, LongRecordGoesOutInPiecesOnOneLine) {
    std::string long_record = " ";
    for (int i = 1; i < 200; ++i) {
        // Neighbouring letters differ, so a piece that was lost, repeated or swapped at the
        // boundary would show.
        long_record.push_back(static_cast<char>('A' + i % 26));
    }
    // The blank control, characters 2 to 128, then 129 to 200.
    EXPECT_EQ(written_by({" X", long_record}), "X\r\n" + long_record.substr(1));
    // A 129th character that is a "+" is text, not carriage control.
    const std::string with_plus = " " + std::string(127, 'a') + "+b";
    EXPECT_EQ(written_by({with_plus}), with_plus.substr(1));
}

TEST_F(Records, TimedateWorkedSequence) {
    machine.output.clear();
    const int status = fake::run_program(+[] {
        // DOS prints up to the '$' and leaves it out. These bytes bypass the records, so the first
        // record still counts as being at line start and adds no line end.
        const uint8_t bare_line[] = "09:05:03.07\r\n$";
        dos::print_string(bare_line);
        record(" THE TIME IS  9: 5: 3. 7");
        record(" MONDAY    6/ 3/1985");
        end_program();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(machine.output,
              fake::bytes({0x30, 0x39, 0x3A, 0x30, 0x35, 0x3A, 0x30, 0x33, 0x2E, 0x30, 0x37, 0x0D,
                           0x0A, 0x54, 0x48, 0x45, 0x20, 0x54, 0x49, 0x4D, 0x45, 0x20, 0x49, 0x53,
                           0x20, 0x20, 0x39, 0x3A, 0x20, 0x35, 0x3A, 0x20, 0x33, 0x2E, 0x20, 0x37,
                           0x0D, 0x0A, 0x4D, 0x4F, 0x4E, 0x44, 0x41, 0x59, 0x20, 0x20, 0x20, 0x20,
                           0x36, 0x2F, 0x20, 0x33, 0x2F, 0x31, 0x39, 0x38, 0x35}) +
                  stop_lines);
}

TEST_F(Records, HeldRecordLeavesTheLineOpen) {
    machine.output.clear();
    EXPECT_EQ(fake::run_program(+[] {
                  put(" PROMPT");
                  hold_record();
                  // After a held record the blank is text and not carriage control, which gives
                  // "PROMPT X" on one line.
                  record(" X");
                  end_program();
              }),
              0);
    EXPECT_EQ(machine.output, "PROMPT X" + stop_lines);
}

TEST_F(Records, EmptyHeldRecordAfterAHeldRecordWritesNothing) {
    machine.output.clear();
    EXPECT_EQ(fake::run_program(+[] {
                  put(" A");
                  hold_record();
                  // Unlike an empty record that is ended, an empty one that is held starts no new
                  // line, so B lands right behind A.
                  hold_record();
                  put("B");
                  hold_record();
                  end_program();
              }),
              0);
    EXPECT_EQ(machine.output, "AB" + stop_lines);
}

TEST_F(Records, PositionMovesBackAndForwardWithinARecord) {
    struct Case {
        const char* name;
        void (*body)();
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Back over written characters: the record still reaches furthest.
        {"back",
         +[] {
             put(" ABCDEF");
             // Position 0 is the control character, so 3 is the C. Writing x there moves the
             // position to 4 and leaves the furthest at 7, which keeps DEF in the record.
             set_record_position(3);
             put("x");
             EXPECT_EQ(record_position(), 4);
             EXPECT_EQ(record_furthest(), 7);
             end_record();
         },
         "ABxDEF"},
        // Forward past furthest: blanks fill the gap, never old bytes.
        {"forward",
         +[] {
             record(" OLDRECORD");
             put(" A");
             // " A" ends at position 2, so positions 2 to 5 become four blanks before the Z. Bytes
             // left from the earlier record would show as LDRE.
             set_record_position(6);
             put("Z");
             end_record();
         },
         "OLDRECORD\r\nA    Z"},
    };
    for (const Case& c : cases) {
        machine.output.clear();
        script.clear();
        EXPECT_EQ(fake::run_program(c.body), 0) << c.name;
        // These bodies return without a stop message, and the pending line end goes out as the
        // program ends.
        EXPECT_EQ(machine.output, c.expected + "\r\n") << c.name;
    }
}

} // namespace
