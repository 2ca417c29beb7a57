/*
 * Makes the link without needing target to exist; a failure, such as link being there already, is
 * nonfatal.
 */
#include "tests/support/symbolic_link.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {

void make_symlink(const std::string& target, const std::string& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    EXPECT_FALSE(error) << link << " -> " << target << ": " << error.message();
}

} // namespace e2e
