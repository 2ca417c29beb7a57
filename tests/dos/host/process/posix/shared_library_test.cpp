// SharedLibrary: a library opened by its soname gives its functions, in
// the types of its header; a soname that no library has, or a function
// that the library does not have, gives no function and one line naming
// the library.
#include "dos/host/process/shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using dos::host::SharedLibrary;

bool one_line(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n') == 0 &&
           std::count(text.begin(), text.end(), '\r') == 0;
}

// The C library: there on every machine the tests run on (a cross build's
// target has no other shared library).
constexpr const char* c_library = "libc.so.6";

TEST(SharedLibrary, ALibraryOpenedBySonameGivesItsFunctions) {
    SharedLibrary c(c_library);
    decltype(&std::strlen) length = nullptr;
    decltype(&std::strtoul) number = nullptr;
    c.find(length, "strlen");
    c.find(number, "strtoul");
    EXPECT_EQ(c.failure(), "");
    ASSERT_NE(length, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(length("eleven byte"), 11U);
    EXPECT_EQ(number("2a", nullptr, 16), 42UL);
}

TEST(SharedLibrary, ASonameNoLibraryHasGivesNoFunctionAndOneLine) {
    SharedLibrary none("libdosconsole-none.so.0");
    const std::string head = "libdosconsole-none.so.0 cannot be loaded: ";
    EXPECT_EQ(none.failure().substr(0, head.size()), head) << none.failure();
    EXPECT_GT(none.failure().size(), head.size()) << "no reason given";
    EXPECT_TRUE(one_line(none.failure())) << none.failure();
    decltype(&std::strlen) length = &std::strlen;
    none.find(length, "strlen");
    EXPECT_EQ(length, nullptr);
    EXPECT_EQ(none.failure().substr(0, head.size()), head) << "the first fault is kept";
}

TEST(SharedLibrary, AFunctionTheLibraryLacksGivesNoFunctionAndOneLine) {
    SharedLibrary c(c_library);
    decltype(&std::strlen) missing = &std::strlen;
    c.find(missing, "dosconsole_no_such_function");
    EXPECT_EQ(missing, nullptr);
    const std::string head = std::string(c_library) + " cannot be used: ";
    EXPECT_EQ(c.failure().substr(0, head.size()), head) << c.failure();
    EXPECT_NE(c.failure().find("dosconsole_no_such_function"), std::string::npos) << c.failure();
    EXPECT_TRUE(one_line(c.failure())) << c.failure();
    // A function found after it leaves the fault as it was: the table it
    // fills is not whole.
    const std::string first = c.failure();
    decltype(&std::strlen) length = nullptr;
    c.find(length, "strlen");
    EXPECT_NE(length, nullptr);
    EXPECT_EQ(c.failure(), first);
}

} // namespace
