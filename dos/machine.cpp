#include "dos/dos.h"
#include "dos/host/host_machine.h"

namespace dos {

namespace detail {

// A test double, or the host once it was first asked for.
Machine* installed_machine = nullptr;

Machine& install_host_machine() {
    installed_machine = &host::host_machine();
    return *installed_machine;
}

} // namespace detail

void use_machine(Machine* m) {
    detail::installed_machine = m;
}

} // namespace dos
