// Every run-time routine that a program calls is bracketed by enter_runtime
// and leave_runtime: they keep the failure point and account the routine's
// frame against the stack limit.
#pragma once

#include <cstdint>

// A run-time entry point: its fixed code address in the run-time's code
// segment and the bytes its frame takes on the stack.
struct RuntimeRoutine {
    uint16_t code_offset;
    uint16_t frame_bytes;
};

void enter_runtime(const RuntimeRoutine& routine);
void leave_runtime(const RuntimeRoutine& routine);

// Enters on construction, leaves on destruction.
class RuntimeScope {
  public:
    explicit RuntimeScope(const RuntimeRoutine& routine) : routine_(routine) {
        enter_runtime(routine_);
    }
    ~RuntimeScope() { leave_runtime(routine_); }
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

  private:
    const RuntimeRoutine& routine_;
};

// The entry points, each with its own code address.
namespace routines {
inline constexpr RuntimeRoutine program_start{0x0010, 16};
inline constexpr RuntimeRoutine console_init{0x0080, 12};
inline constexpr RuntimeRoutine program_stop{0x00C0, 14};
inline constexpr RuntimeRoutine format_write_begin{0x0200, 18};
inline constexpr RuntimeRoutine format_write_int16{0x0280, 22};
inline constexpr RuntimeRoutine format_write_int32{0x02A0, 22};
inline constexpr RuntimeRoutine format_write_chars{0x02C0, 20};
inline constexpr RuntimeRoutine format_write_end{0x0300, 16};
inline constexpr RuntimeRoutine format_write_int16_array{0x0320, 20};
inline constexpr RuntimeRoutine format_write_int32_array{0x0340, 20};
inline constexpr RuntimeRoutine format_write_chars_array{0x0360, 20};
inline constexpr RuntimeRoutine list_read_begin{0x0400, 16};
inline constexpr RuntimeRoutine list_read_int16{0x0440, 26};
inline constexpr RuntimeRoutine list_read_end{0x0480, 10};
inline constexpr RuntimeRoutine report_run_error{0x0600, 20};
} // namespace routines
