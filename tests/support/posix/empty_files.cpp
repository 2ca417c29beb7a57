/*
 * Opens and closes one output stream per name; a failed open is a nonfatal failure, so the
 * remaining names are still tried.
 */
#include "tests/support/empty_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace e2e {

void write_empty_files(const std::string& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::ofstream file(dir + "/" + name, std::ios::binary);
        EXPECT_TRUE(file.good()) << dir << "/" << name;
    }
}

} // namespace e2e
