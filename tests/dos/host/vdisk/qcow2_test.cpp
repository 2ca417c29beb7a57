// qcow2 headers held in memory: each refusal with its reason, and the
// incompatible features that change nothing for a reader.
#include "dos/host/vdisk/qcow2.h"
#include "tests/dos/host/vdisk/memory_file.h"
#include "tests/dos/host/vdisk/qcow2_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;
using namespace vdisk_test;

// Each case overwrites one field of a fresh version 3 image. The L1 table has three entries of 8
// bytes: at offset 4088 of the 4096-byte file only one fits, and at 2^64 - 8 the end of the table
// would wrap round to 16, so a plain sum of offset and length would seem to fit.
TEST(Qcow2, EachRefusalGivesItsReason) {
    const struct {
        const char* what;
        uint64_t at;
        uint64_t value;
        int width;
        std::string reason;
    } cases[] = {
        {"version 1", 4, 1, 4, "unknown qcow2 version"},
        {"version 4", 4, 4, 4, "unknown qcow2 version"},
        {"backing file", 8, 0x200, 8, "a qcow2 image with a backing file, which is not read"},
        {"AES", 32, 1, 4, "an encrypted qcow2 image"},
        {"LUKS", 32, 2, 4, "an encrypted qcow2 image"},
        {"external data file", 72, 4, 8,
         "a qcow2 image with incompatible features this reader does not know"},
        {"extended L2 entries", 72, 16, 8,
         "a qcow2 image with incompatible features this reader does not know"},
        {"cluster bits 8", 20, 8, 4, "bad qcow2 cluster size"},
        {"cluster bits 22", 20, 22, 4, "bad qcow2 cluster size"},
        {"L1 past the file", 40, 8 * cluster - 8, 8, "the qcow2 L1 table lies outside the file"},
        {"L1 far past the file", 40, ~uint64_t{0} - 7, 8,
         "the qcow2 L1 table lies outside the file"},
    };
    for (const auto& c : cases) {
        MemoryFile file = qcow2_file(3);
        file.put_be(c.at, c.value, c.width);
        const ContainerOpen opened = open_qcow2(file);
        EXPECT_FALSE(opened.disk) << c.what;
        // The reason may be null when the image opens, and a std::string must not be built from
        // null.
        EXPECT_EQ(opened.refusal ? std::string(opened.refusal) : "", c.reason) << c.what;
    }
    // Dirty and corrupt change nothing for a reader.
    MemoryFile marked = qcow2_file(3);
    // Sets bits 0 and 1 together; the table above has bits 2 and 4 refused in the same field.
    marked.put_be(72, 3, 8);
    EXPECT_TRUE(open_qcow2(marked).disk);
    // Has the magic but ends after 40 bytes. Its version field is zero, so the reason expected
    // here shows that the length is checked before the version.
    MemoryFile cut(40);
    cut.put(0, "QFI\xFB");
    EXPECT_EQ(std::string(open_qcow2(cut).refusal),
              "the qcow2 header runs past the end of the file");
}

} // namespace
