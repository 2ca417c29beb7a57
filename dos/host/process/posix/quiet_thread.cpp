/*
 * Relies on a new thread inheriting its creator's signal mask, so the caller's own mask is changed
 * around the construction.
 */
#include "dos/host/process/quiet_thread.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <utility>

namespace dos::host {

std::thread quiet_thread(std::function<void()> work) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread;
    try {
        thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        // Left empty: not joinable.
    }
    // Reached after a failed start too, since the catch swallows the error.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

} // namespace dos::host
