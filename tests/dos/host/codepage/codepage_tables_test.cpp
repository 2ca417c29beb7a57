// The code pages that the usage text, the README and the manual pages name
// are the ones the tables hold: a code page added to the generator's list
// fails here until every document names it.
#include "command_line/usage_texts.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/codepage_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using dos::host::code_page_tables;
using dos::host::default_code_page;

std::string file_text(const std::string& path) {
    std::ifstream in(std::string(SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A manual page as running text: its font requests (.B, .BR) give their
// words, and the lines are joined by blanks.
std::string man_text(const std::string& path) {
    std::istringstream in(file_text(path));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".B ", 0) == 0 || line.rfind(".BR ", 0) == 0) {
            line = line.substr(line.find(' ') + 1);
        }
        text += line + " ";
    }
    return text;
}

// The other code pages than the default, in table order, as a list reads
// them: "850, 852 or 866".
std::string others_listed() {
    std::vector<uint16_t> others;
    for (const auto& table : code_page_tables) {
        if (table.number != default_code_page) {
            others.push_back(table.number);
        }
    }
    std::string list;
    for (std::size_t i = 0; i < others.size(); ++i) {
        list += i == 0 ? "" : i + 1 == others.size() ? " or " : ", ";
        list += std::to_string(others[i]);
    }
    return list;
}

// How many lists of code pages text holds ("NNN or NNN" ends each), and how
// many of them name the tables' code pages: the default first with its
// remark, then the others.
std::pair<int, int> lists_in(std::string text) {
    // A blank before a comma or full stop, as the manual pages' font
    // requests leave it, counts for nothing.
    text = std::regex_replace(text, std::regex(" +([,.])"), "$1");
    const std::string others = others_listed();
    const std::regex any_list(R"(\b\d{3},? or \d{3}\b)");
    const std::regex full_list(std::to_string(default_code_page) +
                               R"((,? the default)? \([^)]*\), )" + others + R"(\b)");
    const auto count = [&text](const std::regex& re) {
        return static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), re), {}));
    };
    return {count(any_list), count(full_list)};
}

TEST(CodePageTables, EveryDocumentNamesTheCodePagesOfTheTables) {
    ASSERT_GE(code_page_tables.size(), 2u);
    EXPECT_EQ(code_page_tables[0].number, default_code_page);
    const struct {
        const char* name;
        std::string text;
    } documents[] = {
        {"drivelist --help", std::string(drivelist_text.usage)},
        {"README.md", file_text("README.md")},
        {"man/drivelist.1", man_text("man/drivelist.1")},
        {"man/timedate.1", man_text("man/timedate.1")},
    };
    for (const auto& document : documents) {
        const auto [lists, right] = lists_in(document.text);
        EXPECT_GE(lists, 1) << document.name << " names no code pages";
        EXPECT_EQ(right, lists) << document.name << ": a list of code pages differs from "
                                << default_code_page << " and " << others_listed();
    }
}

} // namespace
