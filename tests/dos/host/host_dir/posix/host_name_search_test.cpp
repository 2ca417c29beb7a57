// The look-up of a current directory's component among a host directory's
// entries finds, for every short name the generator gives the directory's
// names, the entry that has it (the one-pass read, its early stop at a
// valid 8+3 name and the host names it keeps for directories alone give
// the same answers as the generator over every name), and else the first
// host name that is the component in another case.
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"
#include "dos/host/host_dir/posix/host_name_search.h"
#include "dos/host/short_names/short_names.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace dos::host;

struct Entry {
    std::string name;
    bool directory;
};

// The files and directories of path in the host's order, as a listing
// takes them.
std::vector<Entry> entries_of(const std::string& path) {
    std::vector<Entry> entries;
    for (const std::string& name : e2e::host_order(path)) {
        struct stat info {};
        if (stat((path + "/" + name).c_str(), &info) == 0 &&
            (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
            entries.push_back({name, S_ISDIR(info.st_mode)});
        }
    }
    return entries;
}

// A short name's code-page bytes as the UTF-8 text that types it.
std::string typed_text(const std::string& short_name, const CodePageTable& page) {
    std::string text;
    for (const char c : short_name) {
        uint8_t bytes[4];
        const std::size_t n = encode_utf8(character_of(page, static_cast<uint8_t>(c)), bytes);
        text.append(reinterpret_cast<const char*>(bytes), n);
    }
    return text;
}

std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(HostNameSearch, EachShortNameFindsTheEntryTheGeneratorGivesIt) {
    e2e::TempDir dir;
    const std::string& d = dir.path();
    // Directories and files whose names clash once they are short: a
    // long name and a later valid name that takes its tail, names of one
    // first character and extension, two cases of one valid name, a
    // hidden name, a name of the code page, links.
    for (const char* sub : {"longdirname", "longdirother", "Short", "a.b.c", "x y.txt", "xy.tx",
                            ".hidden", "caf\xC3\xA9", "LONGD", "l.txt", "L~1.TXT_"}) {
        fs::create_directory(d + "/" + sub);
    }
    for (const char* file : {"longdi~1", "short", "xy.txt", "longdirfile", "lo ng.txt"}) {
        dir.write_file(file);
    }
    fs::create_directory_symlink("longdirother", d + "/linktolongdir");
    fs::create_symlink("nowhere", d + "/dangling");

    const CodePageTable& page = *find_code_page(437);
    const std::vector<Entry> entries = entries_of(d);
    std::vector<std::string> names;
    for (const Entry& e : entries) {
        names.push_back(e.name);
    }
    const std::vector<std::string> short_names = short_names_of(names, page);
    ASSERT_EQ(short_names.size(), entries.size());
    const int fd = open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::size_t named = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (short_names[i].empty()) {
            continue;
        }
        ++named;
        const std::string text = typed_text(short_names[i], page);
        for (const std::string& typed : {text, lower(text)}) {
            const NameMatch match = search_entries(fd, typed, page);
            EXPECT_EQ(match.kind, entries[i].directory ? PathLookup::directory : PathLookup::file)
                << typed;
            EXPECT_EQ(match.host_name, entries[i].directory ? entries[i].name : "") << typed;
        }
    }
    EXPECT_GE(named, 16u);
    // By host name in another case: the first such, where no short name
    // is the component.
    EXPECT_EQ(search_entries(fd, "LONGDIRNAME", page).host_name, "longdirname");
    EXPECT_EQ(search_entries(fd, "LongDirFile", page).kind, PathLookup::file);
    EXPECT_EQ(search_entries(fd, ".HIDDEN", page).host_name, ".hidden");
    EXPECT_EQ(search_entries(fd, "NOPE", page).kind, PathLookup::none);
    EXPECT_EQ(search_entries(fd, "DANGLING", page).kind, PathLookup::none);
    EXPECT_EQ(search_entries(fd, "LONGDI~9", page).kind, PathLookup::none);
    EXPECT_EQ(search_entries(fd, "XY.TXT.", page).kind, PathLookup::none);
    close(fd);
}

} // namespace
