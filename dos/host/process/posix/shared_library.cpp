#include "dos/host/process/shared_library.h"

#include <dlfcn.h>

namespace dos::host {

namespace {

// dlerror's text, or what stands in for it: it is one line.
std::string last_error() {
    const char* why = dlerror();
    std::string text = why != nullptr ? why : "no reason given";
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

// Each library's functions are bound as they are first called (RTLD_LAZY)
// and kept out of the symbols that later libraries see (RTLD_LOCAL).
SharedLibrary::SharedLibrary(const char* soname)
    : soname_(soname), handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        failure_ = soname_ + " cannot be loaded: " + last_error();
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    dlerror();
    void* found = dlsym(handle_, name);
    if (found == nullptr && failure_.empty()) {
        failure_ = soname_ + " cannot be used: " + last_error();
    }
    return found;
}

} // namespace dos::host
