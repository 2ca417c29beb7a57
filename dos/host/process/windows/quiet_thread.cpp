#include "dos/host/process/quiet_thread.h"

#include <system_error>
#include <utility>

namespace dos::host {

// Windows sends no signal to a thread: the thread is an ordinary one.
std::thread quiet_thread(std::function<void()> work) {
    std::thread thread;
    try {
        thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        // Left empty: not joinable.
    }
    return thread;
}

} // namespace dos::host
