// The ARJ reader: the main header and each member's header, their CRC-32,
// extended headers and the tree of their names, over any bytes. The input
// is the archive.
#include "dos/host/arj/arj_archive.h"
#include "fuzz/archive_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzcheck::CountingArchive archive(data, size);
    // Headers only: each byte at most in one basic header, its CRC and
    // the extended headers' sizes, and the first bytes probed twice.
    fuzzcheck::list_archive(
        {dos::host::arj_archive::recognises, dos::host::arj_archive::read_directory}, archive,
        2 * size + 64);
    return 0;
}
