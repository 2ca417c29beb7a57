// The ZIP reader: end records, Zip64 end records and locators, central
// records and the tree of their names, over any bytes. The input is the
// archive.
#include "dos/host/zip/zip_archive.h"
#include "fuzz/archive_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzcheck::CountingArchive archive(data, size);
    // The tail twice over (the end record's search, then its read), the
    // Zip64 records, the central directory once.
    const uint64_t tail = 22 + 65535;
    fuzzcheck::list_archive(
        {dos::host::zip_archive::recognises, dos::host::zip_archive::read_directory}, archive,
        2 * tail + size + 1024);
    return 0;
}
