// The Windows build opens no shared library: it reads no CHD hunks of
// lzma, flac or zstd and no archives of libarchive's families, and says so
// (the *_absent.cpp files) before anything would be looked up here.
#include "dos/host/process/shared_library.h"

namespace dos::host {

SharedLibrary::SharedLibrary(const char* soname)
    : soname_(soname), failure_(soname_ + " cannot be loaded: this build loads no libraries") {}

void* SharedLibrary::symbol(const char* /*name*/) {
    return nullptr;
}

} // namespace dos::host
