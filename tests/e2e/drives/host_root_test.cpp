// A host directory drive's root is looked up by its path at every listing,
// as an image is opened afresh: a root renamed away and made again is
// listed new, a root that is gone lists nothing and gives its line on
// standard error once, and a root that comes back is listed again.
#include "tests/e2e/fat_tools.h"

#include <filesystem>

namespace {

using namespace fat_tools;
namespace fs = std::filesystem;

TEST(HostRoot, TheRootIsLookedUpByItsPathAtEveryListing) {
    e2e::TempDir dir;
    const std::string games = dir.path() + "/games";
    dir.write_file("games/OLD.TXT");
    e2e::ProcessOptions options;
    options.cwd = dir.path();
    options.unset = {"DOS_CWD_A", "DOS_CODEPAGE"};
    options.env = {{"DOS_DRIVE_A", games}};
    e2e::Process p(DRIVELIST_PATH, {}, options);
    std::size_t prompts = 1;
    // Types 1 and waits for the listing's prompt after it, once the host
    // has been changed as change does.
    const auto list_after = [&](const std::function<void()>& change) {
        change();
        p.type("1\n");
        EXPECT_TRUE(p.wait_for_count(prompt, ++prompts)) << p.screen();
    };
    ASSERT_TRUE(p.wait_for_count(prompt, prompts));
    list_after([] {});
    list_after([&] {
        fs::rename(games, dir.path() + "/games.old");
        dir.write_file("games/NEW.TXT");
        dir.write_file("games.old/LATER.TXT");
    });
    list_after([&] { fs::rename(games, dir.path() + "/gone"); });
    list_after([] {});
    list_after([&] { fs::rename(dir.path() + "/gone", games); });
    p.close_input();
    const e2e::ProcessResult r = p.finish();
    EXPECT_TRUE(e2e::exited_with(r, 1)) << r.exit_status << "/" << r.signal;
    EXPECT_EQ(e2e::without_pc_line(r.out), session({{"1", "OLD      TXT\r\n"},
                                                    {"1", "NEW      TXT\r\n"},
                                                    {"1", ""},
                                                    {"1", ""},
                                                    {"1", "NEW      TXT\r\n"}}));
    EXPECT_EQ(r.err, "drivelist: DOS_DRIVE_A=" + games + ": No such file or directory\n");
}

} // namespace
