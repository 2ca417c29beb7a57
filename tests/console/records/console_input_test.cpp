/*
 * Drives the console's input side as a READ statement does and compares both the characters it
 * receives and the exact bytes on the screen. A test types lines into a fake machine and runs a
 * small program body, which starts a read, takes characters and ends the read. The bodies cannot
 * capture local variables, so they leave their results in two global vectors that must be emptied
 * before each test. Written records are mixed in because the state of the screen line carries over
 * between writing and reading. The last tests replace the machine's line input to look at the
 * block handed over and to feed lines longer than DOS gives.
 */
#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "console/run/file_record.h"
#include "console/run/runtime_entry.h"
#include "dos/dos.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fake::put;

// The string is made n characters long first, since take_chars writes straight into its storage.
std::string take(uint16_t n) {
    std::string out(n, '\0');
    take_chars(reinterpret_cast<uint8_t*>(out.data()), n);
    return out;
}

// The leading blank is carriage control and does not reach the screen. Holding the record instead
// of ending it leaves the line open, so the typed answer is echoed right behind the prompt.
void prompt() {
    RuntimeScope scope{routines::format_write_end};
    put(" DRIVE NUMBER");
    hold_record();
}

// What the test programs saw of the lines they read.
std::vector<std::string> taken;
// Grows together with taken, one entry for each READ that got its characters. An entry is true
// only when the READ took more than the line held: one character from "2" gives false, one from an
// empty line gives true.
std::vector<bool> exhausted;

// One READ statement that takes n characters.
void read_statement(uint16_t n) {
    // The order matters: start_console_read gets the line, the characters are taken from it, and
    // record_exhausted is asked before end_console_read finishes the statement. A READ that ends
    // in an error report does not come back, so it adds nothing to the two vectors.
    RuntimeScope scope{routines::list_read_begin};
    start_console_read();
    taken.push_back(take(n));
    exhausted.push_back(record_exhausted());
    end_console_read();
}

// Opens with CR LF, which ends a prompt still standing on the screen line and leaves an empty line
// after a typed one.
const std::string report_1298_in_read = "\r\n? Error: Operation error in file USER\r\n"
                                        "  Error Code 1298, Status  0003\r\n"
                                        "PC = 1010: 0400; SS = 1111, FP = FE2A, SP = FE20\r\n";

class ConsoleRead : public ::testing::Test {
  protected:
    // Runs before each TEST_F of this fixture; the plain TESTs further down have to clear the
    // vectors themselves.
    ConsoleRead() {
        taken.clear();
        exhausted.clear();
    }
    fake::FakeMachine machine;
};

TEST_F(ConsoleRead, DrivelistFirstPromptWorkedSequence) {
    machine.type("2");
    machine.type("");
    // The plus sign converts the lambda to a plain function pointer, which works only while it
    // captures nothing.
    EXPECT_EQ(fake::run_program(+[] {
                  prompt();
                  read_statement(1);
                  // The "$" is the end mark of DOS string output and does not appear on the
                  // screen.
                  const uint8_t listing[] = "LETTER   TXT\r\nREADME      \r\n\r\n$";
                  dos::print_string(listing);
                  prompt();
                  read_statement(1);
                  prompt();
                  read_statement(1); // no line left: the end of the input
              }),
              1);
    // The empty line yields a blank, and the third READ finds no input and adds no entry.
    EXPECT_EQ(taken, (std::vector<std::string>{"2", " "}));
    EXPECT_EQ(exhausted, (std::vector<bool>{false, true}));
    const std::string expected =
        fake::bytes({0x44, 0x52, 0x49, 0x56, 0x45, 0x20, 0x4E, 0x55, 0x4D, 0x42, 0x45, 0x52, 0x32,
                     0x0D, 0x0A}) +
        "LETTER   TXT\r\nREADME      \r\n\r\n" +
        fake::bytes({0x44, 0x52, 0x49, 0x56, 0x45, 0x20, 0x4E, 0x55, 0x4D, 0x42, 0x45, 0x52}) +
        "\r\n" + "DRIVE NUMBER" + "\r\n" + report_1298_in_read;
    EXPECT_EQ(machine.output, expected);
}

TEST_F(ConsoleRead, AfterANormalAndAfterAHeldRecord) {
    struct Case {
        const char* name;
        void (*body)();
        std::string expected;
    };
    // An ended record closes its line with CR LF, so the echo starts on a new one; a held record
    // gives "X345". The run-time adds the LF after the Enter's CR, so each echo ends in CR LF.
    const std::vector<Case> cases = {
        {"normal",
         +[] {
             put(" X");
             end_record();
             read_statement(3);
             program_stop(1, 0, 0, nullptr);
         },
         "X\r\n345\r\nStop - Program terminated.\r\n"},
        {"held",
         +[] {
             put(" X");
             hold_record();
             read_statement(3);
             program_stop(1, 0, 0, nullptr);
         },
         "X345\r\nStop - Program terminated.\r\n"},
        // The typed line ended the screen line: a blank-controlled record
        // writes nothing before it, a "0"-controlled one CR LF LF.
        {"blank after read",
         +[] {
             read_statement(3);
             put(" Y");
             end_record();
             program_stop(1, 0, 0, nullptr);
         },
         "345\r\nY\r\nStop - Program terminated.\r\n"},
        {"zero after read",
         +[] {
             read_statement(3);
             put("0Y");
             end_record();
             program_stop(1, 0, 0, nullptr);
         },
         "345\r\n\r\n\nY\r\nStop - Program terminated.\r\n"},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's machine, so the screen is emptied to let each expected
        // text start from nothing.
        machine.output.clear();
        machine.type("345");
        EXPECT_EQ(fake::run_program(c.body), 0) << c.name;
        EXPECT_EQ(machine.output, c.expected) << c.name;
    }
}

TEST_F(ConsoleRead, TakesBlanksPastTheEndOfTheLine) {
    machine.type("");
    machine.type("12 34");
    machine.type("7");
    EXPECT_EQ(fake::run_program(+[] {
                  read_statement(1); // an empty line
                  read_statement(2); // the rest of "12 34" is dropped
                  read_statement(3); // a new line
                  program_stop(1, 0, 0, nullptr);
              }),
              0);
    // Three characters from "7" give the 7 and two blanks. The " 34" left over from the second
    // line is not offered to the third READ, which asks for a line of its own.
    EXPECT_EQ(taken, (std::vector<std::string>{" ", "12", "7  "}));
    EXPECT_EQ(exhausted, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(machine.lines_read(), 3);
}

TEST_F(ConsoleRead, CtrlZFirstEndsTheInputAtOnce) {
    machine.type("\x1A");
    EXPECT_EQ(fake::run_program(+[] {
                  prompt();
                  read_statement(1);
              }),
              1);
    // Ctrl-Z as the first character stops the READ before any character is taken, although its
    // line was read and echoed.
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(machine.output, "DRIVE NUMBER^Z\r\n" + report_1298_in_read);
}

TEST_F(ConsoleRead, CtrlZAfterCharactersEndsTheInputAtTheNextLine) {
    // The literal is split because "\x1A9" would be taken as one longer hex escape.
    machine.type("12\x1A"
                 "9");
    machine.type("5");
    EXPECT_EQ(fake::run_program(+[] {
                  prompt();
                  read_statement(3);
                  prompt();
                  read_statement(1);
              }),
              1);
    // The 9 behind Ctrl-Z is echoed but not delivered: the READ gets "12" and a blank for the
    // third character.
    EXPECT_EQ(taken, (std::vector<std::string>{"12 "}));
    EXPECT_EQ(machine.lines_read(), 1); // the second line was never asked for
    EXPECT_EQ(machine.lines_left(), 1);
    // The report follows the second prompt with no echo between, since the end of the input was
    // remembered from the first line.
    EXPECT_EQ(machine.output, "DRIVE NUMBER12^Z9\r\nDRIVE NUMBER" + report_1298_in_read);
}

TEST_F(ConsoleRead, LongestTypedLineReachesTheInputLine) {
    machine.type(std::string(126, 'Q'));
    EXPECT_EQ(fake::run_program(+[] {
                  // Asks for one more than the 126 typed characters, so the blank at the end shows
                  // that the line stops there.
                  read_statement(127);
                  program_stop(1, 0, 0, nullptr);
              }),
              0);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], std::string(126, 'Q') + " ");
    EXPECT_TRUE(exhausted[0]);
}

// A line source that keeps the block's previous contents for inspection.
class WatchingMachine : public fake::FakeMachine {
  public:
    void buffered_input(uint8_t* block) override {
        // Copied before the base class fills the block, so each entry shows what the run-time
        // handed over. The 129 bytes are the size byte, the count byte and 127 places for
        // characters and CR.
        blocks.emplace_back(block, block + 129);
        FakeMachine::buffered_input(block);
    }
    std::vector<std::vector<uint8_t>> blocks;
};

TEST(ConsoleReadBlock, TheBlockIsHandedToDosAgainUnchanged) {
    WatchingMachine machine;
    machine.type("ABC");
    machine.type("D");
    taken.clear();
    exhausted.clear();
    EXPECT_EQ(fake::run_program(+[] {
                  read_statement(1);
                  read_statement(1);
                  program_stop(1, 0, 0, nullptr);
              }),
              0);
    ASSERT_EQ(machine.blocks.size(), 2u);
    EXPECT_EQ(machine.blocks[0][0], 127);
    EXPECT_EQ(machine.blocks[1][0], 127);
    // Count and text are still those of the first line: 3, then "ABC" and its CR from byte 2 on.
    // Only the size byte would have to be kept for DOS to accept the block.
    EXPECT_EQ(machine.blocks[1][1], 3);
    EXPECT_EQ(std::string(machine.blocks[1].begin() + 2, machine.blocks[1].begin() + 6), "ABC\r");
}

// A line source without DOS's limit: a line of more than 126 characters
// comes in pieces, each filling the whole block with a count of 127 and no
// CR, the last with its count and CR as DOS gives them.
class UnlimitedLineMachine : public fake::FakeMachine {
  public:
    void buffered_input(uint8_t* block) override {
        // Once the pieces are used up, input comes from the lines given to type, as on the plain
        // fake machine.
        if (pieces.empty()) {
            FakeMachine::buffered_input(block);
            return;
        }
        const std::string piece = pieces.front();
        pieces.erase(pieces.begin());
        const size_t n = std::min<size_t>(piece.size(), 127);
        // A full piece reports whatever count the test sets, so a count larger than the block can
        // be tried; a shorter piece reports its true length.
        block[1] = static_cast<uint8_t>(piece.size() >= 127 ? count_of_full_piece : n);
        std::copy_n(piece.begin(), n, block + 2);
        // With 127 characters the block is full, and a CR would be written one byte past its end.
        if (n < 127) {
            block[2 + n] = '\r';
        }
        // Echoes the characters as they are, so Ctrl-Z appears as its raw byte here and not as
        // "^Z". The LF after the CR is left to the run-time.
        output += piece.substr(0, n);
        if (n < 127) {
            output += '\r';
        }
    }
    std::vector<std::string> pieces;
    uint8_t count_of_full_piece = 127;
};

TEST(ConsoleReadLongLines, LinesBeyondTheBlockGoOnUntil132Characters) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        uint8_t full_count;
        int status;
        std::string line; // what the READ took
        std::string output;
    };
    const std::string full(127, 'L');
    const std::string report_1273 = "\r\n? Error: Data format error in file USER\r\n"
                                    "  Error Code 1273, Status  000E\r\n"
                                    "PC = 1010: 0400; SS = 1111, FP = FE2A, SP = FE20\r\n";
    // The first piece brings 127 characters: 4 more make 131 and are accepted, 5 more make 132 and
    // are refused. Two full pieces pass the limit before any CR, so the report follows the echo
    // directly. With a count byte of 255 the second piece is still asked for, so the first was not
    // taken as 255 characters.
    const std::vector<Case> cases = {
        {"131 characters then CR",
         {full, "ABCD"},
         127,
         0,
         full + "ABCD",
         full + "ABCD\r\n" + "Stop - Program terminated.\r\n"},
        {"132 characters", {full, "ABCDE"}, 127, 1, "", full + "ABCDE\r\n" + report_1273},
        {"three pieces", {full, full}, 127, 1, "", full + full + report_1273},
        {"count byte beyond the block",
         {full, "XYZZY"},
         255,
         1,
         "",
         full + "XYZZY\r\n" + report_1273},
        {"Ctrl-Z in the second piece",
         {full, "AB\x1A"},
         127,
         0,
         full + "AB",
         full + "AB\x1A\r\nStop - Program terminated.\r\n"},
    };
    for (const Case& c : cases) {
        UnlimitedLineMachine machine;
        machine.pieces = c.pieces;
        machine.count_of_full_piece = c.full_count;
        taken.clear();
        exhausted.clear();
        EXPECT_EQ(fake::run_program(+[] {
                      read_statement(131);
                      program_stop(1, 0, 0, nullptr);
                  }),
                  c.status)
            << c.name;
        EXPECT_EQ(machine.output, c.output) << c.name;
        if (c.status == 0) {
            ASSERT_EQ(taken.size(), 1u) << c.name;
            std::string line = c.line;
            // The body always takes 131 characters, so a shorter line arrives filled up with
            // blanks: 127 + 2 characters and two blanks in the Ctrl-Z case.
            line.resize(131, ' ');
            EXPECT_EQ(taken[0], line) << c.name;
        } else {
            // A line that is too long is refused as a whole; the READ gets none of its characters.
            EXPECT_TRUE(taken.empty()) << c.name;
        }
    }
}

} // namespace
