// The archives read through libarchive (7z, LHA, CAB, tar bare and
// compressed): the families' signatures, libarchive's headers and the tree
// of their names, over any bytes. The input is the archive.
#include "dos/host/archive/archive_kind.h"
#include "fuzz/archive_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzcheck::CountingArchive archive(data, size);
    // libarchive may read the file more than once (7z's headers at its
    // end, then its streams), never past its end.
    fuzzcheck::list_archive(
        {dos::host::libarchive_kind::recognises, dos::host::libarchive_kind::read_directory},
        archive, 16 * size + 4096);
    return 0;
}
