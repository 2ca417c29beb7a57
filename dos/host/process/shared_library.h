// A shared library opened while the program runs, by its soname, and the
// functions looked up in it: a library that only some drives use (the CHD
// codecs' liblzma, libFLAC and libzstd, libarchive) is loaded when a
// listing first needs it, not by the dynamic loader at every start.
#pragma once

#include <string>

namespace dos::host {

class SharedLibrary {
  public:
    // Opens the library named soname ("liblzma.so.5"). It stays open to the
    // process's end: a thread may be inside one of its functions until then.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary() = default;

    // Empty while the library and every function looked up in it are
    // there; else the one line that says why not, naming the library
    // ("liblzma.so.5 cannot be loaded: ..."). The first fault is kept.
    const std::string& failure() const { return failure_; }

    // Sets function to the library's function called name, in the type the
    // library's header gives it (decltype(&lzma_code)); to nullptr, with
    // failure() saying why, where the library or the function is not there.
    template <typename Function> void find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(symbol(name));
    }

  private:
    void* symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string failure_;
};

} // namespace dos::host
