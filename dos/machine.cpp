#include "dos/dos.h"
#include "dos/host/host_machine.h"

namespace dos {

namespace {
// The machine in force: a test double, or the host once it was first asked
// for.
Machine* installed = nullptr;
} // namespace

Machine& machine() {
    if (installed == nullptr) {
        installed = &host::host_machine();
    }
    return *installed;
}

void use_machine(Machine* m) {
    installed = m;
}

} // namespace dos
