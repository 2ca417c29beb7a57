#include "dos/host/chd/codecs/hunk_codecs.h"

#include "dos/host/process/shared_library.h"

#include <zstd.h>

namespace dos::host::chd {

namespace {

// libzstd's functions, looked up once, when a CHD first names a zstd
// codec: loaded at every start it cost each listing the loader's work.
struct Libzstd {
    SharedLibrary library{"libzstd.so.1"};
    decltype(&ZSTD_decompress) decompress = nullptr;
    decltype(&ZSTD_isError) is_error = nullptr;
    Libzstd() {
        library.find(decompress, "ZSTD_decompress");
        library.find(is_error, "ZSTD_isError");
    }
};

const Libzstd& libzstd() {
    static const Libzstd functions;
    return functions;
}

} // namespace

bool read_zstd(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    const Libzstd& zstd = libzstd();
    if (!zstd.library.failure().empty()) {
        return false;
    }
    const std::size_t got = zstd.decompress(out, out_bytes, in, in_bytes);
    return zstd.is_error(got) == 0 && got == out_bytes;
}

const char* zstd_missing() {
    const std::string& failure = libzstd().library.failure();
    return failure.empty() ? nullptr : failure.c_str();
}

} // namespace dos::host::chd
