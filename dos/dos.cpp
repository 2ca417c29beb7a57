/*
 * Holds the one machine that the inline DOS services forward to, and ends the process when none is
 * installed.
 */
#include "dos/dos.h"

#include <unistd.h>

namespace dos {

namespace detail {

Machine* installed_machine = nullptr;

void no_machine() {
    static constexpr char message[] = "DOS service called with no machine installed\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    std::abort();
}

} // namespace detail

void use_machine(Machine* m) {
    detail::installed_machine = m;
}

} // namespace dos
