// What the tests of host names beyond ASCII against mtools share: a host
// directory of names and a FAT image that mcopy fills with the same names
// in the same order, under the code page the test is given (437 or 850).
#pragma once

#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace codepage_names {

using transcript::end_of_input_report;
using transcript::prompt;

// A host name and the 11 bytes of the entry mcopy stores for it.
struct Named {
    std::string host;
    std::string entry;
};

// The listing line of an 11-byte entry: 12 bytes, blanks kept.
inline const auto& line_of = transcript::listing_line;

inline std::string run(const std::string& program, const std::vector<std::string>& args,
                       const e2e::ProcessOptions& base) {
    e2e::ProcessOptions options = base;
    options.wrapper = {program};
    options.wrapper.insert(options.wrapper.end(), args.begin(), args.end() - 1);
    const e2e::ProcessResult result = e2e::run_process(args.back(), options);
    EXPECT_EQ(result.exit_status, 0) << program << ": " << result.err;
    return result.out;
}

class CodePageNames : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { e2e::require_tools({"mkfs.fat", "mcopy"}); }

    // The host directory holding names, the image that mcopy filled with
    // the same names in the directory's order, and the names in that order.
    std::vector<std::string> fill(const std::vector<Named>& names) {
        for (const Named& n : names) {
            host.write_file("files/" + n.host);
        }
        const std::string rc = work.path() + "/mtoolsrc";
        std::ofstream(rc) << "default_codepage=" << GetParam() << "\n";
        e2e::ProcessOptions tools;
        tools.env = {{"PATH", e2e::tool_path()},
                     {"MTOOLS_SKIP_CHECK", "1"},
                     {"LC_ALL", "C.UTF-8"},
                     {"MTOOLSRC", rc}};
        run("mkfs.fat", {"--invariant", "-C", image, "1440"}, tools);
        std::vector<std::string> order;
        for (const std::string& name : e2e::host_order(files())) {
            if (name != "." && name != "..") {
                order.push_back(name);
            }
        }
        std::vector<std::string> copy = {"-D", "a", "-i", image};
        copy.insert(copy.end(), order.begin(), order.end());
        copy.emplace_back("::");
        tools.cwd = files();
        run("mcopy", copy, tools);
        return order;
    }

    // drivelist's listings of drive A (the image) and drive C (the host
    // directory), through a pipe, under the code page.
    std::string session() {
        e2e::ProcessOptions options;
        options.input = "1\n3\n";
        options.cwd = files();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            options.unset.push_back(std::string("DOS_DRIVE_") + letter);
        }
        options.env = {{"DOS_DRIVE_A", image},
                       {"DOS_DRIVE_C", files()},
                       {"DOS_CODEPAGE", std::to_string(GetParam())}};
        const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
        EXPECT_EQ(result.err, "");
        return e2e::without_pc_line(result.out);
    }

    std::string files() const { return host.path() + "/files"; }

    e2e::TempDir host;
    e2e::TempDir work;
    std::string image = work.path() + "/names.img";
};

} // namespace codepage_names
