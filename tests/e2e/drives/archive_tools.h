// Helpers of the end-to-end tests over archives: one tree of files packed
// by the real archivers, the order each archiver's own listing gives its
// members, and mtools's names for a directory's files copied in that order
// into an empty FAT directory, as the listing lines drivelist must show.
#pragma once

#include "tests/e2e/fat_tools.h"

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace archive_tools {

using fat_tools::tool;

// A tool run in the directory cwd; its output, and a test failure if it
// does not succeed.
inline std::string tool_in(const std::string& cwd, std::vector<std::string> words) {
    e2e::ProcessOptions options;
    options.cwd = cwd;
    options.timeout_seconds = 120;
    options.env = {{"PATH", e2e::tool_path()}, {"LC_ALL", "C"}};
    const std::string last = words.back();
    words.pop_back();
    options.wrapper = words;
    const e2e::ProcessResult result = e2e::run_process(last, options);
    EXPECT_EQ(result.exit_status, 0) << (words.empty() ? last : words[0]) << ": " << result.err;
    return result.out;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A member's path as the tree names it: "./" and "/" at its start dropped,
// "\" as "/".
inline std::string tree_path(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.rfind("./", 0) == 0 || path.rfind('/', 0) == 0) {
        path.erase(0, path[0] == '/' ? 1 : 2);
    }
    return path;
}

// The members of archive in the order the archiver's own listing shows
// them: "zip" (unzip -Z1), "7z" (7z l -slt), "tar" (tar tf), "arj" (arj v),
// "cab" (gcab -t).
inline std::vector<std::string> archive_order(const std::string& kind, const std::string& archive) {
    std::vector<std::string> order;
    if (kind == "zip") {
        order = lines_of(tool({"unzip", "-Z1", archive}));
    } else if (kind == "tar") {
        order = lines_of(tool({"tar", "tf", archive}));
    } else if (kind == "cab") {
        order = lines_of(tool({"gcab", "-t", archive}));
    } else if (kind == "7z") {
        bool members = false;
        for (const std::string& line : lines_of(tool({"7z", "l", "-slt", archive}))) {
            members = members || line == "----------";
            if (members && line.rfind("Path = ", 0) == 0) {
                order.push_back(line.substr(7));
            }
        }
    } else if (kind == "arj") {
        static const std::regex member("^[0-9]+\\) (.*)$");
        for (const std::string& line : lines_of(tool({"arj", "v", archive}))) {
            std::smatch m;
            if (std::regex_match(line, m, member)) {
                order.push_back(m[1]);
            }
        }
    }
    for (std::string& path : order) {
        path = tree_path(path);
    }
    return order;
}

// The tree every archive is made of: files in the root (valid 8+3 names,
// lower-case ones, long ones that share a basis), a directory two levels
// down, a long-named directory, and MANY holding 3,000 files of valid 8+3
// names in upper, lower and mixed case. (In a directory of thousands of
// long names mcopy passes over free tails now and then, a name it takes
// for taken, so the long names stand in the small directories.)
inline std::vector<std::string> tree_files() {
    std::vector<std::string> files = {"README.TXT",
                                      "readme",
                                      "a long file name.text",
                                      "x.y.z",
                                      "lower.txt",
                                      "name.with.many.dots",
                                      "longfilename1.txt",
                                      "longfilename2.txt",
                                      "UPPERCASEFILENAME.EXTENSION",
                                      "SUB/IN.TXT",
                                      "SUB/INNER/DEEP.DAT",
                                      "SUB/INNER/another long name.dat",
                                      "longdirectoryname/file.txt",
                                      "longdirectoryname/second file.dat"};
    for (int i = 1000; i < 4000; ++i) {
        const std::string n = std::to_string(i);
        files.push_back("MANY/" + (i % 3 == 0   ? "FILE" + n + ".DAT"
                                   : i % 3 == 1 ? "file" + n + ".dat"
                                                : "File" + n + ".Txt"));
    }
    return files;
}

// The directories checked: their tree path, and a DOS path to each.
struct Checked {
    std::string directory; // "" for the root
    std::string cwd;
};
inline const std::vector<Checked>& checked_directories() {
    static const std::vector<Checked> checked = {
        {"", ""},
        {"SUB", "sub"},
        {"SUB/INNER", "\\SUB\\INNER\\"},
        {"longdirectoryname", "LONGDI~1"},
        {"MANY", "/MANY"},
    };
    return checked;
}

// The listing lines of directory: its files in order (the paths of order
// that are files of the tree under root and stand in directory) copied by
// mcopy into an empty directory of a fresh FAT image, as mdir shows them.
inline std::string mcopy_listing(const std::string& work, const std::string& root,
                                 const std::vector<std::string>& order,
                                 const std::string& directory) {
    std::vector<std::string> words = {"mcopy", "-i", work + "/oracle.img"};
    for (const std::string& path : order) {
        const std::size_t slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
        if (parent == directory && std::filesystem::is_regular_file(root + "/" + path)) {
            words.push_back(root + "/" + path);
        }
    }
    std::filesystem::remove(work + "/oracle.img");
    fat_tools::make_image(work, "oracle.img", {"20480", "-F", "16"});
    tool({"mmd", "-i", work + "/oracle.img", "::/D"});
    if (words.size() == 3) {
        return "";
    }
    words.emplace_back("::/D");
    tool(words);
    return fat_tools::mdir_listing(work + "/oracle.img", "/D");
}

// The tree written under dir/tree, each archive made from it, and each
// checked directory of an archive listed by drivelist against mcopy's
// names for its files in the archiver's order.
class ArchiveTree : public ::testing::Test {
  protected:
    void write_tree() {
        for (const std::string& f : tree_files()) {
            dir.write_file("tree/" + f, f.rfind("MANY/", 0) == 0 ? "" : "data");
        }
    }
    std::string tree() const { return dir.path() + "/tree"; }

    // Every checked directory of archive, whose members come in order.
    void expect_directories_as_mcopy_names(const std::string& archive,
                                           const std::vector<std::string>& order) {
        for (const Checked& c : checked_directories()) {
            const std::string lines = mcopy_listing(dir.path(), tree(), order, c.directory);
            ASSERT_FALSE(lines.empty()) << c.directory;
            const fat_tools::Outcome o = fat_tools::run_drivelist(
                "4\n", {{"DOS_DRIVE_D", archive}, {"DOS_CWD_D", c.cwd}}, dir.path());
            EXPECT_EQ(o.out, fat_tools::session({{"4", lines}})) << archive << " " << c.cwd;
            EXPECT_EQ(o.err, "") << archive << " " << c.cwd;
        }
    }

    e2e::TempDir dir;
};

} // namespace archive_tools
