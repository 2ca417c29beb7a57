// drivelist at wine's console, compared by its screen: the DOS line editor
// over the console's keys (a line, F3 to recall it, Ctrl-Z to end), and
// Ctrl-C, which ends the run after "^C" with STATUS_CONTROL_C_EXIT, as
// Windows console programs end. (Ctrl-Break and closing the console cannot
// be given under wine 8: its console delivers CTRL_C_EVENT alone.)
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"
#include "tests/support/windows/console_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

constexpr unsigned long control_c_exit = 0xC000013A;

const std::string end_of_input = "\n"
                                 "? Error: Operation error in file USER\n"
                                 "  Error Code 1298, Status  0003\n";

// The screen without its last line, the run-time's failure point, which
// must be there.
std::string without_pc_line(const std::string& screen) {
    static const std::regex pc_line("PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, FP = "
                                    "[0-9A-F]{4}, SP = [0-9A-F]{4}\n$");
    std::smatch m;
    if (!std::regex_search(screen, m, pc_line)) {
        ADD_FAILURE() << "no failure point line at the end of:\n" << screen;
        return screen;
    }
    return screen.substr(0, static_cast<std::size_t>(m.position(0)));
}

class Console : public ::testing::Test {
  protected:
    Console() {
        dir.write_file("LETTER.TXT");
        dir.write_file("README");
    }

    e2e::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> env = {{"DOS_CODEPAGE", "437"}};
};

TEST_F(Console, TheLineEditorTakesALineRecallsItWithF3AndEndsAtCtrlZ) {
    const e2e::ConsoleSession console(DRIVELIST_PATH, {}, env, dir.path());
    ASSERT_TRUE(console.wait_for_screen("DRIVE NUMBER\n")) << console.screen();
    const std::string listing = "DRIVE NUMBER3\n"
                                "LETTER   TXT\n"
                                "README\n"
                                "\n";
    console.type("3");
    console.press({"Enter"});
    ASSERT_TRUE(console.wait_for_screen(listing + "DRIVE NUMBER\n")) << console.screen();
    // F3 types the last line again; Enter takes it.
    console.press({"F3"});
    ASSERT_TRUE(console.wait_for_screen(listing + "DRIVE NUMBER3\n")) << console.screen();
    console.press({"Enter"});
    ASSERT_TRUE(console.wait_for_screen(listing + listing + "DRIVE NUMBER\n")) << console.screen();
    // Ctrl-Z then Enter is the end of the input.
    console.press({"C-z"});
    console.press({"Enter"});
    unsigned long code = 0;
    ASSERT_TRUE(console.exit_code(code)) << console.screen();
    EXPECT_EQ(code, 1UL);
    EXPECT_EQ(without_pc_line(console.screen()),
              listing + listing + "DRIVE NUMBER^Z\n" + end_of_input);
}

TEST_F(Console, CtrlCEndsTheRunAfterCaretCWithTheControlCStatus) {
    const e2e::ConsoleSession console(DRIVELIST_PATH, {}, env, dir.path());
    ASSERT_TRUE(console.wait_for_screen("DRIVE NUMBER\n")) << console.screen();
    console.type("12");
    ASSERT_TRUE(console.wait_for_screen("DRIVE NUMBER12\n")) << console.screen();
    console.press({"C-c"});
    unsigned long code = 0;
    ASSERT_TRUE(console.exit_code(code)) << console.screen();
    EXPECT_EQ(code, control_c_exit);
    EXPECT_EQ(console.screen(), "DRIVE NUMBER12^C\n");
}

// The screen shows the code page's characters (here 437's 90h and A5h, É
// and Ñ), whatever the console's own code page: UTF-16 through
// WriteConsoleW.
TEST_F(Console, NamesAreShownInTheCodePagesCharacters) {
    dir.write_file("caf\xC3\xA9.txt");
    dir.write_file("ma\xC3\xB1"
                   "ana");
    const e2e::ConsoleSession console(DRIVELIST_PATH, {}, env, dir.path());
    ASSERT_TRUE(console.wait_for_screen("DRIVE NUMBER\n")) << console.screen();
    console.type("3");
    console.press({"Enter"});
    std::string names;
    for (const std::string& name : e2e::host_order(dir.path())) {
        names += name == "caf\xC3\xA9.txt" ? "CAF\xC3\x89     TXT\n"
                 : name == "ma\xC3\xB1"
                           "ana"
                     ? "MA\xC3\x91"
                       "ANA\n"
                 : name == "LETTER.TXT" ? "LETTER   TXT\n"
                 : name == "README"     ? "README\n"
                                        : "";
    }
    EXPECT_TRUE(console.wait_for_screen("DRIVE NUMBER3\n" + names + "\nDRIVE NUMBER\n"))
        << console.screen();
}

} // namespace
