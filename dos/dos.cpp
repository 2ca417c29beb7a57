/*
 * Keeps the one pointer through which the DOS services find their machine, null until use_machine
 * sets it.
 */
#include "dos/dos.h"

#include <cstdio>
#include <cstdlib>

namespace dos {

namespace detail {

Machine* installed_machine = nullptr;

void no_machine() {
    static constexpr char message[] = "DOS service called with no machine installed\n";
    // The - 1 leaves out the terminating NUL.
    std::fwrite(message, 1, sizeof message - 1, stderr);
    std::abort();
}

} // namespace detail

void use_machine(Machine* m) {
    detail::installed_machine = m;
}

} // namespace dos
