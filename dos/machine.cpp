#include "dos/dos.h"
#include "dos/host/host_machine.h"

namespace dos {

namespace {
Machine* installed = nullptr;
}

Machine& machine() {
    if (installed != nullptr) {
        return *installed;
    }
    return host::host_machine();
}

void use_machine(Machine* m) {
    installed = m;
}

} // namespace dos
