/*
 * Brings file names and captured output into forms that listing tests can compare byte for byte.
 * Trouble is recorded as a non-fatal test failure, so the caller still gets a value back.
 */
#include "tests/support/listing_text.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <regex>

namespace e2e {

std::string padded(const std::string& dotted) {
    const auto dot = dotted.find('.');
    std::string base = dotted.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : dotted.substr(dot + 1);
    // resize both pads and cuts: "A.TXT" becomes "A", seven blanks and "TXT".
    base.resize(8, ' ');
    ext.resize(3, ' ');
    return base + ext;
}

std::vector<std::string> host_order(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        ADD_FAILURE() << "cannot read " << dir;
        return names;
    }
    // Nothing is sorted or filtered, so "." and ".." are included where the directory gives them.
    while (const dirent* e = readdir(d)) {
        names.emplace_back(e->d_name);
    }
    closedir(d);
    return names;
}

std::string without_pc_line(const std::string& out) {
    static const std::regex pc_line("PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, FP = "
                                    "[0-9A-F]{4}, SP = [0-9A-F]{4}\r\n$");
    std::smatch m;
    if (!std::regex_search(out, m, pc_line)) {
        ADD_FAILURE() << "no failure point line at the end of: " << ::testing::PrintToString(out);
        return out;
    }
    return out.substr(0, static_cast<std::size_t>(m.position(0)));
}

} // namespace e2e
