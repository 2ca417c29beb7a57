#include "dos/host/process/pending_signal.h"
#include "dos/host/process/windows/console_signals.h"

#include <csignal>
#include <cstdlib>
#include <windows.h>

namespace dos::host {

namespace detail {
volatile std::sig_atomic_t noted_signal = 0;
volatile std::sig_atomic_t writing = 0;
} // namespace detail

namespace {

// What Windows gives a console program that Ctrl-C or Ctrl-Break ends, and
// one that a divide fault ends.
constexpr UINT control_c_exit = 0xC000013A;
constexpr UINT divide_fault_exit = 0xC0000094;

HANDLE noted_event = nullptr;
HANDLE main_thread = nullptr;
void (*restorer)() = nullptr;

BOOL WINAPI note_control(DWORD event) {
    return take_console_control(event) ? TRUE : FALSE;
}

} // namespace

bool take_console_control(unsigned long event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        detail::noted_signal = SIGINT;
        SetEvent(noted_event);
        // The main thread may be blocked in a read of a pipe or a file.
        if (main_thread != nullptr) {
            CancelSynchronousIo(main_thread);
        }
        return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process ends when this returns: the modes are put back here.
        if (restorer != nullptr) {
            restorer();
        }
        return false;
    default:
        return false;
    }
}

void install_signal_handlers() {
    noted_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(note_control, TRUE);
}

void* control_event() {
    return noted_event;
}

void set_console_restorer(void (*restore)()) {
    restorer = restore;
}

bool take_continued() {
    return false;
}

void end_by_signal(int signo) {
    switch (signo) {
    case SIGINT:
        ExitProcess(control_c_exit);
    case SIGFPE:
        ExitProcess(divide_fault_exit);
    default:
        ExitProcess(128 + static_cast<UINT>(signo));
    }
}

void end_by_closed_pipe() {
    // No signal to end by: the quiet end of a program whose reader left.
    ExitProcess(1);
}

} // namespace dos::host
