// Windows' error codes as the host reports them: the errno value whose
// words the Linux build prints for the same case, so that the two builds
// write the same lines ("No such file or directory").
#pragma once

#include <string>

namespace dos::host {

// The errno value for the Windows error code (GetLastError's).
int errno_of(unsigned long windows_error);

// The words of errno_of(windows_error), as strerror gives them.
std::string words_of(unsigned long windows_error);

// The words for errno value error, the same as glibc's for the common cases.
std::string errno_words(int error);

} // namespace dos::host
