/*
 * Packs end as an untyped context beside two captureless lambdas, which cast it back when a hook
 * runs.
 */
#include "dos/host/terminal/console_ending.h"

namespace dos::host {

WriteHooks ending_write_hooks(ProgramEnd* end) {
    return WriteHooks{
        end,
        [](void* self) { static_cast<ProgramEnd*>(self)->act_on_pending_signal(); },
        [](void* self, int error) { static_cast<ProgramEnd*>(self)->end_by_write_error(error); },
    };
}

} // namespace dos::host
