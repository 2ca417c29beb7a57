/*
 * Raises run-time errors in small programs and compares the whole console output, from the prompt
 * to the closing of the records. The report is put together from the current file, the error
 * number and status, and the failure point of the outermost routine, so each body sets these up by
 * the scopes it opens and the file it selects before it raises. After the report the console
 * records are closed, which can still write a pending line end.
 */
#include "console/records/console_unit.h"
#include "console/run/file_record.h"
#include "console/run/raise_errors.h"
#include "console/run/runtime_entry.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fake::put;

void prompt() {
    // Left again before the read starts; if it stayed open, the report would name this routine as
    // the outermost one.
    RuntimeScope scope{routines::format_write_end};
    put(" DRIVE NUMBER");
    hold_record();
}

// The error the READ in the test program raises.
uint16_t error_number = 0;
// Also chooses the kind of error: 0 raises the stack overflow, which has no status, and the error
// number then serves the test as a label.
uint8_t error_status = 0;

// drivelist's first pass up to a refused item: the prompt, the READ's
// opening, and the error raised while the item is read.
void refused_read() {
    prompt();
    {
        RuntimeScope scope{routines::list_read_begin};
        // Makes the report say "in file USER" and gives the error a record to be stored in.
        // Without a current file the text is "in runtime".
        set_current_file(&console_input_file());
        // Reads and echoes the typed line. A typed Ctrl-Z fails in here with 1298, so the point is
        // that of list_read_begin and the raise further down is not reached.
        start_console_read();
    }
    RuntimeScope scope{routines::list_read_int16};
    if (error_status == 0) {
        raise_system_error(SystemError::stack_overflow);
    }
    raise_io_error(error_number, error_status);
}

// The failure point of an error inside list_read_int16, the outermost
// run-time routine of its call: its code offset, frame and stack pointers.
const std::string read_point = "PC = 1010: 0440; SS = 1111, FP = FE2A, SP = FE16\r\n";

TEST(ReportExamples, RefusedReadsByteForByte) {
    struct Case {
        const char* typed;
        uint16_t number;
        uint8_t status;
        std::string report;
    };
    // Statuses are decimal here and hexadecimal in the report: 14 prints as 000E and 17 as 0011.
    // The last case prints no status and names no file.
    const std::vector<Case> cases = {
        {"A", 1274, 14,
         "\r\n? Error: Data format error in file USER\r\n  Error Code 1274, Status  000E\r\n"},
        {"*", 1283, 17,
         "\r\n? Error: List directed error in file USER\r\n  Error Code 1283, Status  0011\r\n"},
        {"\x1A", 1298, 3,
         "\r\n? Error: Operation error in file USER\r\n  Error Code 1298, Status  0003\r\n"},
        {"9", 2000, 0, "\r\n? Error: stack overflow \r\n  Error Code 2000\r\n"},
    };
    for (const Case& c : cases) {
        fake::FakeMachine machine;
        machine.type(c.typed);
        error_number = c.number;
        error_status = c.status;
        EXPECT_EQ(fake::run_program(refused_read), 1) << c.number;
        // Ctrl-Z is echoed as the two characters ^Z; the other inputs are echoed as typed.
        const std::string echo = c.typed == std::string("\x1A") ? "^Z" : c.typed;
        const std::string point =
            c.number == 1298 ? "PC = 1010: 0400; SS = 1111, FP = FE2A, SP = FE20\r\n" : read_point;
        std::string expected = "DRIVE NUMBER";
        expected += echo;
        expected += "\r\n";
        expected += c.report;
        expected += point;
        EXPECT_EQ(machine.output, expected) << c.number;
    }
}

TEST(ReportExamples, TheErrorIsStoredInTheCurrentRecord) {
    fake::FakeMachine machine;
    machine.type("A");
    error_number = 1274;
    error_status = 14;
    EXPECT_EQ(fake::run_program(refused_read), 1);
    EXPECT_EQ(console_input_file().error_status, 14);
    EXPECT_EQ(console_input_file().error_number, 1274);
    // The error belongs to the input record, so the output record must stay without one.
    EXPECT_EQ(console_output_file().error_status, 0);
}

// The error state and the console records outlive one machine, so a second run shows whether the
// start of a program resets them.
TEST(ReportExamples, TheSameRunPrintsTheSameReportTwice) {
    std::vector<std::string> outputs;
    for (int run = 0; run < 2; ++run) {
        fake::FakeMachine machine;
        machine.type("A");
        error_number = 1274;
        error_status = 14;
        EXPECT_EQ(fake::run_program(refused_read), 1);
        outputs.push_back(machine.output);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(ReportExamples, WithoutACurrentFileOrARecordedPoint) {
    fake::FakeMachine machine;
    // Called straight from the program: the report records its own point.
    EXPECT_EQ(fake::run_program(+[] { raise_io_error(1251, 14); }), 1);
    EXPECT_EQ(machine.output, "\r\n? Error: Operation error in runtime\r\n"
                              "  Error Code 1251\r\n"
                              "PC = 1010: 0600; SS = 1111, FP = FE2A, SP = FE1C\r\n");
}

TEST(ReportExamples, RecordsAreClosedAfterTheReport) {
    struct Case {
        const char* name;
        void (*body)();
        std::string expected;
    };
    // The bodies below raise outside any scope, which is why both reports end with the same point.
    const std::string stack_report = "\r\n? Error: stack overflow \r\n  Error Code 2000\r\n"
                                     "PC = 1010: 0600; SS = 1111, FP = FE2A, SP = FE1C\r\n";
    const std::string format_report = "\r\n? Error: Data format error in file USER\r\n"
                                      "  Error Code 1232, Status  000E\r\n"
                                      "PC = 1010: 0600; SS = 1111, FP = FE2A, SP = FE1C\r\n";
    const std::vector<Case> cases = {
        // A pending line end is written when the output record closes.
        {"pending",
         +[] {
             put(" X");
             // The line end of X is still pending here. The report starts with a line end of its
             // own and does not use up the pending one, which follows after the report.
             end_record();
             raise_system_error(SystemError::stack_overflow);
         },
         "X" + stack_report + "\r\n"},
        // Characters not yet emitted stay unwritten; a held line stays open.
        {"collected",
         +[] {
             put(" X");
             // Sends X out and leaves no line end pending, so nothing comes after the report.
             hold_record();
             put(" UNSEEN");
             raise_system_error(SystemError::stack_overflow);
         },
         "X" + stack_report},
        // An error on the output record: its closing writes nothing.
        {"output error",
         +[] {
             put(" X");
             end_record();
             // The error is now stored in the output record itself. The line end pending after X
             // is then dropped at closing, unlike in the first case.
             set_current_file(&console_output_file());
             raise_io_error(1232, 14);
         },
         "X" + format_report},
    };
    for (const Case& c : cases) {
        fake::FakeMachine machine;
        EXPECT_EQ(fake::run_program(c.body), 1) << c.name;
        EXPECT_EQ(machine.output, c.expected) << c.name;
    }
}

} // namespace
