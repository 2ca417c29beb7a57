// SharedLibrary: a library opened by its soname gives its functions, in
// the types of its header; a soname that no library has, or a function
// that the library does not have, gives no function and one line naming
// the library.
#include "dos/host/process/shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <zlib.h>

namespace {

using dos::host::SharedLibrary;

bool one_line(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n') == 0 &&
           std::count(text.begin(), text.end(), '\r') == 0;
}

TEST(SharedLibrary, ALibraryOpenedBySonameGivesItsFunctions) {
    // zlib: linked into the tests, so its function is known to compare with.
    SharedLibrary zlib("libz.so.1");
    decltype(&zlibVersion) version = nullptr;
    decltype(&crc32) checksum = nullptr;
    zlib.find(version, "zlibVersion");
    zlib.find(checksum, "crc32");
    EXPECT_EQ(zlib.failure(), "");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(checksum, nullptr);
    EXPECT_STREQ(version(), zlibVersion());
    const Bytef bytes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(checksum(0, bytes, sizeof bytes), 0xCBF43926U); // the check value of CRC-32
}

TEST(SharedLibrary, ASonameNoLibraryHasGivesNoFunctionAndOneLine) {
    SharedLibrary none("libdosconsole-none.so.0");
    const std::string head = "libdosconsole-none.so.0 cannot be loaded: ";
    EXPECT_EQ(none.failure().substr(0, head.size()), head) << none.failure();
    EXPECT_GT(none.failure().size(), head.size()) << "no reason given";
    EXPECT_TRUE(one_line(none.failure())) << none.failure();
    decltype(&zlibVersion) version = &zlibVersion;
    none.find(version, "zlibVersion");
    EXPECT_EQ(version, nullptr);
    EXPECT_EQ(none.failure().substr(0, head.size()), head) << "the first fault is kept";
}

TEST(SharedLibrary, AFunctionTheLibraryLacksGivesNoFunctionAndOneLine) {
    SharedLibrary zlib("libz.so.1");
    decltype(&zlibVersion) missing = &zlibVersion;
    zlib.find(missing, "dosconsole_no_such_function");
    EXPECT_EQ(missing, nullptr);
    const std::string head = "libz.so.1 cannot be used: ";
    EXPECT_EQ(zlib.failure().substr(0, head.size()), head) << zlib.failure();
    EXPECT_NE(zlib.failure().find("dosconsole_no_such_function"), std::string::npos)
        << zlib.failure();
    EXPECT_TRUE(one_line(zlib.failure())) << zlib.failure();
    // A function found after it leaves the fault as it was: the table it
    // fills is not whole.
    const std::string first = zlib.failure();
    decltype(&zlibVersion) version = nullptr;
    zlib.find(version, "zlibVersion");
    EXPECT_NE(version, nullptr);
    EXPECT_EQ(zlib.failure(), first);
}

} // namespace
