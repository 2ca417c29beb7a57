// A thread of the process's own work that takes no signal: the signals are
// the program's, and its handlers expect the main thread.
#pragma once

#include <functional>
#include <thread>

namespace dos::host {

// Starts work on a thread with every signal blocked from its start: the
// mask is set in the caller before the thread is made, and put back after.
// Not joinable when no thread can be made; the caller then goes without.
std::thread quiet_thread(std::function<void()> work);

} // namespace dos::host
