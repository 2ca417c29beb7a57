// Single characters from UTF-8 into another character set, named as the C
// library names it: the way to a terminal whose locale is not UTF-8. Each
// platform's folder gives the conversion (iconv on POSIX, the code pages
// Windows has on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::host {

class CharsetConversion {
  public:
    explicit CharsetConversion(const std::string& codeset);
    ~CharsetConversion();
    CharsetConversion(const CharsetConversion&) = delete;
    CharsetConversion& operator=(const CharsetConversion&) = delete;

    // Whether the set is one the conversion knows.
    bool known() const { return handle_ != nullptr; }
    // The n UTF-8 bytes of one character in the set, whole with any shift
    // back to the set's first state; empty when the set lacks it.
    std::string convert(const uint8_t* utf8, std::size_t n);

  private:
    void* handle_ = nullptr;
};

} // namespace dos::host
