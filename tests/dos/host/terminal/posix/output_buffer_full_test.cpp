// The output buffer over a device that takes no bytes: Linux's /dev/full.
#include "dos/host/terminal/output_buffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using dos::host::OutputBuffer;
using dos::host::WriteHooks;

// A type of its own, so that the catch below takes only what the hook threw, with the errno it was
// given.
struct WriteFailed {
    int error;
};

void throw_failure(void*, int error) {
    throw WriteFailed{error};
}

TEST(HostOutputBuffer, AFailedWriteReachesTheHookWithItsErrno) {
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    auto out = std::make_unique<OutputBuffer>(fd, WriteHooks{nullptr, nullptr, throw_failure});
    // Stands outside the try: the byte has to wait in the buffer until flush, since a throw from
    // here would end the test.
    out->put('A');
    try {
        out->flush();
        ADD_FAILURE() << "the write to /dev/full succeeded";
    } catch (const WriteFailed& failed) {
        EXPECT_EQ(failed.error, ENOSPC);
    }
    ::close(fd);
}

} // namespace
