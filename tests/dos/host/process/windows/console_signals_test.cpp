// The console's control events as the Windows host takes them: Ctrl-C and
// Ctrl-Break end the program by SIGINT (noted, with the wake-up event set);
// closing the console, logging off and shutting down give the user's modes
// back before Windows ends the process. (Wine's console delivers neither
// Ctrl-Break nor a close event, so the handler is called as Windows calls
// it.)
#include "dos/host/process/pending_signal.h"
#include "dos/host/process/windows/console_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <windows.h>

namespace {

using namespace dos::host;

int restored = 0;
void count_restore() {
    ++restored;
}

TEST(ConsoleSignals, CtrlBreakAndCtrlCEndTheProgramBySigintAndWakeItsWaits) {
    for (const DWORD event : {DWORD{CTRL_BREAK_EVENT}, DWORD{CTRL_C_EVENT}}) {
        install_signal_handlers();
        detail::noted_signal = 0;
        restored = 0;
        set_console_restorer(count_restore);
        ASSERT_EQ(WaitForSingleObject(control_event(), 0), WAIT_TIMEOUT) << event;
        EXPECT_TRUE(take_console_control(event)) << event;
        EXPECT_EQ(pending_signal(), SIGINT) << event;
        EXPECT_EQ(WaitForSingleObject(control_event(), 0), WAIT_OBJECT_0) << event;
        EXPECT_EQ(restored, 0) << "the modes come back as the program ends, not in the handler";
    }
}

TEST(ConsoleSignals, ClosingTheConsoleGivesTheModesBackBeforeWindowsEndsTheProcess) {
    for (const DWORD event :
         {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
        install_signal_handlers();
        restored = 0;
        set_console_restorer(count_restore);
        EXPECT_FALSE(take_console_control(event)) << event;
        EXPECT_EQ(restored, 1) << event;
    }
}

} // namespace
