/*
 * Runs small programs on a fake machine and checks how they start, stop, pause and fail. A program
 * body is a plain function; run_program() runs it and returns its exit status, and the machine
 * keeps the console output, the typed lines and the interrupt vectors. Bodies cannot capture
 * anything, so they reach the machine and hand back results through two globals. The last test
 * covers the recognition of unit names by itself.
 */
#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "console/run/divide_vector.h"
#include "console/run/runtime_entry.h"
#include "dos/dos.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fake::put;
using fake::record;

// A read statement without items. It takes one typed line, whose echo appears in the output.
void read_line() {
    start_console_read();
    end_console_read();
}

void end_statement() {
    // The first argument selects stop (1) or pause (0), the second says whether a text is given.
    // Without one the standard message is written, so length and pointer are 0 and null.
    program_stop(1, 0, 0, nullptr);
}

fake::FakeMachine* machine_in_use = nullptr;
dos::InterruptHandler vector_while_running = nullptr;

struct Case {
    const char* name;
    // A plain function pointer; the "+" before the lambdas converts them to one, which works only
    // without captures.
    void (*body)();
    std::string expected;
    int status = 0;
};

class Startup : public ::testing::Test {
  protected:
    // The member machine is already constructed when this body runs, so the pointer is valid for
    // the whole test.
    Startup() { machine_in_use = &machine; }
    // The machine goes away with the fixture, so the pointer must not outlive it.
    ~Startup() override { machine_in_use = nullptr; }

    void run_cases(const std::vector<Case>& cases, const std::vector<std::string>& typed = {}) {
        for (const Case& c : cases) {
            // The cases of one test share the machine, so each starts by clearing the output of
            // the one before.
            machine.output.clear();
            for (const std::string& line : typed) {
                machine.type(line);
            }
            EXPECT_EQ(fake::run_program(c.body), c.status) << c.name;
            EXPECT_EQ(machine.output, c.expected) << c.name;
            // The vector must be back in place however the program ended, including after a divide
            // fault.
            EXPECT_EQ(machine.vectors[0], &fake::FakeMachine::initial_divide_vector) << c.name;
        }
    }

    fake::FakeMachine machine;
};

const std::string stop = "Stop - Program terminated.\r\n";

TEST_F(Startup, EndClosesTheConsoleLine) {
    // STOP first closes the console line, whether the last record was ended, held or never
    // written; with nothing written that gives an empty line. A return from main does not do so: a
    // held record stays without a line end. In the flags case 3 has its lowest bit set and means
    // stop, while 2 has it clear, so the text "NO" is ignored.
    run_cases(
        {
            {"after a write",
             +[] {
                 record(" X");
                 end_statement();
             },
             "X\r\n" + stop},
            {"after a held write",
             +[] {
                 put(" X");
                 hold_record();
                 end_statement();
             },
             "X\r\n" + stop},
            {"after a read",
             +[] {
                 record(" X");
                 read_line();
                 end_statement();
             },
             "X\r\n5\r\n" + stop},
            {"with nothing written", +[] { end_statement(); }, "\r\n" + stop},
            {"STOP with a text",
             +[] {
                 record(" X");
                 const uint8_t text[] = {'B', 'Y', 'E'};
                 program_stop(1, 1, 3, text);
             },
             "X\r\nBYE\r\n"},
            // Only the lowest bit of each flag counts.
            {"flags",
             +[] {
                 const uint8_t text[] = {'N', 'O'};
                 program_stop(3, 2, 2, text);
             },
             "\r\n" + stop},
            // A main routine that returns ends through the common exit, which
            // writes the pending line end.
            {"main returns", +[] { record(" X"); }, "X\r\n"},
            {"main returns after a held write",
             +[] {
                 put(" X");
                 hold_record();
             },
             "X"},
        },
        {"5"});
}

TEST_F(Startup, PauseWaitsForABlankOrTheEndOfTheLine) {
    const std::string prompt = "Please press <return> to continue.";
    auto pause_then_write = +[] {
        record(" X");
        program_stop(0, 0, 0, nullptr);
        record(" Y");
        end_statement();
    };
    machine.output.clear();
    machine.type("");
    EXPECT_EQ(fake::run_program(pause_then_write), 0);
    // The echoed line end closes the prompt's line, so the blank of " Y" is taken as carriage
    // control and not printed.
    EXPECT_EQ(machine.output, "X\r\nPause.\r\n" + prompt + "\r\nY\r\n" + stop);

    // Every character other than a blank brings the prompt back, on a line
    // of its own; the end of the line read ends the wait, and so does a
    // blank. No further line is read (the next would be the end of input).
    machine.output.clear();
    machine.type("go");
    EXPECT_EQ(fake::run_program(pause_then_write), 0);
    // "g" and "o" each bring the prompt back, then the end of the line ends the wait. The last
    // prompt is still open on its line, so " Y" continues it, blank included.
    EXPECT_EQ(machine.output, "X\r\nPause.\r\n" + prompt + "go\r\n\r\n" + prompt + "\r\n" + prompt +
                                  " Y\r\n" + stop);

    machine.output.clear();
    machine.type("a b");
    EXPECT_EQ(fake::run_program(pause_then_write), 0);
    // Only "a" repeats the prompt. The blank after it ends the wait, so "b" has no effect although
    // it was read and echoed with the line.
    EXPECT_EQ(machine.output,
              "X\r\nPause.\r\n" + prompt + "a b\r\n\r\n" + prompt + " Y\r\n" + stop);
    EXPECT_EQ(machine.lines_left(), 0);

    // PAUSE with a text of its own; then the end of the input.
    machine.output.clear();
    // Nothing is typed here, so the wait meets the end of the input. This ends the program with
    // status 1 and a report for file USER with error status 3.
    EXPECT_EQ(fake::run_program(+[] {
                  const uint8_t text[] = {'W', 'A', 'I', 'T'};
                  program_stop(0, 1, 4, text);
              }),
              1);
    EXPECT_EQ(machine.output, "\r\nWAIT\r\n" + prompt +
                                  "\r\n\r\n? Error: Operation error in file USER\r\n"
                                  "  Error Code 1298, Status  0003\r\n"
                                  "PC = 1010: 00C0; SS = 1111, FP = FE2A, SP = FE22\r\n");
}

TEST_F(Startup, TheDivideVectorIsHeldOnlyWhileTheProgramRuns) {
    vector_while_running = nullptr;
    EXPECT_EQ(fake::run_program(+[] {
                  // The handler has to be read inside the program, because it is replaced by the
                  // initial one before run_program returns.
                  vector_while_running = dos::get_vector(dos::divide_error_vector);
                  end_statement();
              }),
              0);
    EXPECT_EQ(vector_while_running, &divide_fault_handler);
    EXPECT_EQ(machine.vectors[0], &fake::FakeMachine::initial_divide_vector);
}

TEST_F(Startup, DivideFaultReportsWithTheFaultsPoint) {
    // The report first ends the pending line, then gives message, number and the point of the
    // fault. Its second line has no status, unlike the file error reported by the pause test.
    run_cases({
        {"in the program",
         +[] {
             record(" X");
             machine_in_use->divide_fault();
         },
         "X\r\n? Error: signed divide by zero \r\n  Error Code 2052\r\n"
         "PC = 1010: 0042; SS = 1111, FP = FE3A, SP = FE30\r\n\r\n",
         1},
        // Inside a run-time routine the fault's point replaces the one the
        // routine recorded.
        {"in a run-time routine",
         +[] {
             RuntimeScope scope{routines::format_write_int16};
             // The segment and offset passed here are the ones expected after "PC =".
             machine_in_use->divide_fault({0x1010, 0x0123});
         },
         "\r\n? Error: signed divide by zero \r\n  Error Code 2052\r\n"
         "PC = 1010: 0123; SS = 1111, FP = FE2A, SP = FE1A\r\n",
         1},
    });
}

TEST_F(Startup, ProgramsRunOneAfterAnotherInOneProcess) {
    // A run that ends with an error leaves nothing behind for the next.
    machine.type("\x1A");
    // The control-Z stands for the end of the input, so the read fails and the program ends with
    // status 1.
    EXPECT_EQ(fake::run_program(+[] {
                  record(" X");
                  read_line();
              }),
              1);
    machine.output.clear();
    EXPECT_EQ(fake::run_program(+[] {
                  record(" X");
                  end_statement();
              }),
              0);
    // A line state or an error left over from the failed run would show up here as extra output or
    // a missing line end.
    EXPECT_EQ(machine.output, "X\r\n" + stop);
}

TEST(UnitNames, TheConsoleLineAndPrinterAreKnown) {
    struct NameCase {
        std::string name;
        UnitName unit;
    };
    // Upper and lower case are equal and trailing blanks are ignored, but a leading blank is not.
    // The whole name has to match: "CONX" is unknown although it starts with "CON".
    const std::vector<NameCase> cases = {
        {"USER", UnitName::User}, {"USER    ", UnitName::User}, {"CON", UnitName::Con},
        {"con", UnitName::Con},   {"LINE", UnitName::Line},     {"LPT1", UnitName::Lpt1},
        {"PRN", UnitName::Prn},   {"LPT2", UnitName::Unknown},  {"CONX", UnitName::Unknown},
        {"", UnitName::Unknown},  {" CON", UnitName::Unknown},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(recognise_unit_name(c.name.data(), static_cast<uint16_t>(c.name.size())), c.unit)
            << "'" << c.name << "'";
    }
}

} // namespace
