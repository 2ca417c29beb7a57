// A line on standard error while both outputs are one terminal: what the
// program wrote before it, the typed line's echo and its CR LF included,
// reaches the terminal first, so the line stands on a line of its own and
// the prompt that follows is whole.
#include "tests/e2e/fat_tools.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::Process;
using e2e::ProcessResult;
using fat_tools::end_of_input_report;
using fat_tools::prompt;

TEST(TerminalStderrLine, TheLineComesAfterTheTypedLineAndBeforeTheNextPrompt) {
    e2e::TempDir dir;
    dir.write_file("FILE.TXT");
    const struct {
        std::vector<std::pair<std::string, std::string>> env;
        std::string typed;
        std::string line; // on standard error
    } cases[] = {
        {{{"DOS_DRIVE_A", dir.path() + "/none"}},
         "1",
         "drivelist: DOS_DRIVE_A=" + dir.path() + "/none: No such file or directory\n"},
        {{{"DOS_DRIVE_C", dir.path()}, {"DOS_CWD_C", "GAMES"}},
         "3",
         "drivelist: DOS_CWD_C=GAMES: no directory GAMES in \\\n"},
    };
    for (const auto& c : cases) {
        e2e::ProcessOptions options = e2e::on_terminal(dir.path());
        options.env = c.env;
        Process p(DRIVELIST_PATH, {}, options);
        ASSERT_TRUE(p.wait_for(prompt));
        ASSERT_TRUE(p.wait_for_raw());
        // The digit and Enter in one write: both are echoed from the
        // output buffer after the line is read.
        p.type(c.typed + "\r");
        ASSERT_TRUE(p.wait_for_count(prompt, 2)) << p.screen();
        ASSERT_TRUE(p.wait_for_raw());
        p.type("\x1a\r");
        const ProcessResult e = p.finish();
        EXPECT_TRUE(e2e::exited_with(e, 1)) << e.exit_status << "/" << e.signal;
        EXPECT_EQ(e2e::without_pc_line(e.out), prompt + c.typed + "\r\n" + c.line + "\r\n" +
                                                   prompt + "^Z\r\n" + end_of_input_report);
    }
}

} // namespace
