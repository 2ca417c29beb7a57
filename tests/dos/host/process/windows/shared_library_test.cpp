// SharedLibrary on Windows: the build opens no library, so every soname
// gives no function and one line that names it and says why, and a drive
// kind that would need one refuses its drive with that line.
#include "dos/host/process/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using dos::host::SharedLibrary;

TEST(SharedLibrary, NoLibraryIsOpenedAndEachSonameSaysSoInOneLine) {
    for (const char* soname : {"liblzma.so.5", "libarchive.so.13", "libc.so.6"}) {
        SharedLibrary library(soname);
        EXPECT_EQ(library.failure(),
                  std::string(soname) + " cannot be loaded: this build loads no libraries");
        decltype(&std::strlen) length = &std::strlen;
        library.find(length, "strlen");
        EXPECT_EQ(length, nullptr) << soname;
    }
}

} // namespace
