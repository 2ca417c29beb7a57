/*
 * Checks the simulated 16-bit memory of the runtime: where a program's data segment lies under a
 * given memory top, how heap and stack share that segment, and what a run prints when either runs
 * out. The plan is tested by direct calls of plan_memory; the other tests run a small program on a
 * FakeMachine, some with psp.memory_top lowered, and compare exit status and output afterwards. An
 * entry given to run_entry calls console_init itself before it writes. Entries are plain functions
 * without captures, so what they count or observe travels through globals and statics, and the
 * globals must be reset before a run.
 */
#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "console/run/failure_point.h"
#include "console/run/memory_model.h"
#include "console/run/runtime_entry.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

using fake::put;

// The load image of a program whose prefix is at 1000h ends at 114Ch:
// prefix 10h paragraphs, code 100h, static data 3Ch.
constexpr uint16_t image_end = 0x114C;

// The program wants 0xFC5 paragraphs above its image. What is missing is the shortfall: the data
// segment moves down by it and heap_start moves up by sixteen times as much. One paragraph short
// gives segment 0x1111 - 1 = 0x1110 and heap start 0x0010. The segment's 64 KB then still end at
// the memory top: 0x1110 + 0x1000 = 0x2110 = image_end + 0xFC4.
TEST(MemoryPlan, WorkingStorageForEachMemoryTop) {
    struct Case {
        uint16_t memory_top;
        uint16_t shortfall;
        uint16_t data_segment;
        uint16_t heap_start;
    };
    const std::vector<Case> cases = {
        {0xA000, 0, 0x1111, 0x0000},
        // Exactly the wanted working storage (FC5h paragraphs) above the image.
        {image_end + 0xFC5, 0, 0x1111, 0x0000},
        {image_end + 0xFC4, 1, 0x1110, 0x0010},
        {image_end + 0x100, 0xEC5, 0x024C, 0xEC50},
        {image_end, 0xFC5, 0x014C, 0xFC50},
    };
    for (const Case& c : cases) {
        const auto layout = memory::plan_memory({0x1000, c.memory_top});
        ASSERT_TRUE(layout.has_value()) << c.memory_top;
        EXPECT_EQ(layout->code_segment, 0x1010);
        EXPECT_EQ(layout->image_end, image_end);
        EXPECT_EQ(layout->shortfall, c.shortfall) << c.memory_top;
        EXPECT_EQ(layout->data_segment, c.data_segment) << c.memory_top;
        EXPECT_EQ(layout->heap_start, c.heap_start) << c.memory_top;
        // The heap's bottom always lies just above the code.
        EXPECT_EQ(layout->data_segment + layout->heap_start / 16, 0x1111);
    }
    // One paragraph less than the image gives no plan, while image_end itself, the last row above,
    // still gives one without working storage. The second top lies below the prefix, where an
    // unsigned 16-bit difference would wrap to a large size.
    EXPECT_FALSE(memory::plan_memory({0x1000, image_end - 1}).has_value());
    EXPECT_FALSE(memory::plan_memory({0x1000, 0x0100}).has_value());
    EXPECT_EQ(memory::stack_top, 0xFE40);
}

// Shared by the two entries that count themselves. It outlives a test, so each test that reads it
// sets it to zero before the run.
int entry_calls = 0;

void counting_entry() {
    ++entry_calls;
    console_init();
}

TEST(MemoryStart, NotEnoughMemoryIsTheOnlyOutput) {
    fake::FakeMachine machine;
    machine.psp.memory_top = image_end - 1;
    entry_calls = 0;
    EXPECT_EQ(fake::run_entry(counting_entry), 1);
    EXPECT_EQ(machine.output, "Not Enough Memory");
    // The image does not fit, so the run ends before the entry is called; a count of 1 would mean
    // the plan had been accepted.
    EXPECT_EQ(entry_calls, 0);
    EXPECT_EQ(machine.vectors[0], &fake::FakeMachine::initial_divide_vector);
}

// Counts itself before the throw, which lets the test tell a failure during the run from one that
// kept the entry from starting.
void entry_that_runs_out() {
    ++entry_calls;
    console_init();
    // As a host allocation under a DOS call fails.
    throw std::bad_alloc();
}

// Memory the host cannot get while the program runs ends it with the same
// report, the divide vector given back.
TEST(MemoryStart, AnAllocationThatFailsWhileRunningEndsWithNotEnoughMemory) {
    fake::FakeMachine machine;
    entry_calls = 0;
    EXPECT_EQ(fake::run_entry(entry_that_runs_out), 1);
    EXPECT_EQ(machine.output, "Not Enough Memory");
    EXPECT_EQ(entry_calls, 1);
    EXPECT_EQ(machine.vectors[0], &fake::FakeMachine::initial_divide_vector);
}

TEST(MemoryStart, TheHeapStartsAsOneHeaderAndHoldsTheRecords) {
    fake::FakeMachine machine;
    struct Seen {
        uint16_t first_header;
        uint16_t heap_end_before;
        uint16_t limit_before;
        uint16_t input_block;
        uint16_t output_block;
        uint16_t last_header;
        uint16_t heap_end_after;
        uint16_t limit_after;
    };
    // Static, so that the lambda can reach it without a capture; only a lambda that captures
    // nothing converts to the plain function pointer that the unary plus asks for.
    static Seen seen{};
    EXPECT_EQ(fake::run_entry(+[] {
                  seen.first_header = memory::segment_word(memory::heap_start());
                  seen.heap_end_before = memory::heap_end();
                  seen.limit_before = memory::stack_limit();
                  console_init();
                  seen.input_block = memory::segment_word(memory::heap_start());
                  seen.heap_end_after = memory::heap_end();
                  seen.limit_after = memory::stack_limit();
                  // Steps from the first header to the second: the header's own 2 bytes, then the
                  // length it holds.
                  seen.output_block = memory::segment_word(
                      static_cast<uint16_t>(memory::heap_start() + 2 + seen.input_block));
                  seen.last_header =
                      memory::segment_word(static_cast<uint16_t>(memory::heap_end() - 2));
              }),
              0);
    EXPECT_EQ(seen.first_header, 1);
    EXPECT_EQ(seen.heap_end_before, 2);
    EXPECT_EQ(seen.limit_before, 2 + 384);
    // Each block's header holds its even length; the last header holds 1.
    EXPECT_EQ(seen.input_block % 2, 0);
    // The least sum, 261, is odd, so with the even length required above the block holds at least
    // 262 bytes.
    EXPECT_GE(seen.input_block, 129 + 132);
    EXPECT_EQ(seen.output_block % 2, 0);
    EXPECT_GE(seen.output_block, 128);
    EXPECT_EQ(seen.last_header, 1);
    // Three 2-byte headers, one before each block and the closing one, with heap_start at 0. The
    // stack limit keeps its distance of 384 bytes above the heap's end, so it rises with each
    // block.
    EXPECT_EQ(seen.heap_end_after, 2 + seen.input_block + 2 + seen.output_block + 2);
    EXPECT_EQ(seen.limit_after, seen.heap_end_after + 384);
}

// One scope spans both records, so its frame stays on the simulated stack while they are written.
// The leading blank of each text is carriage control and is not printed.
void timedate_like() {
    RuntimeScope scope{routines::format_write_end};
    put(" THE TIME IS  9: 5: 3. 7");
    end_record();
    put(" MONDAY    6/ 3/1985");
    end_record();
}

// The scope of timedate_like has closed before program_stop is called, so the two do not need
// stack room at the same time.
void timedate_like_entry() {
    console_init();
    timedate_like();
    program_stop(1, 0, 0, nullptr);
}

TEST(MemoryStart, ASmallBlockStillRuns) {
    const std::string expected =
        "THE TIME IS  9: 5: 3. 7\r\nMONDAY    6/ 3/1985\r\nStop - Program terminated.\r\n";
    // 29 paragraphs is the least with which the records and these frames fit.
    for (uint16_t room : {0xFC5, 0x400, 0x40, 0x1D}) {
        // A new machine for each room, since output and memory would otherwise carry over. With
        // 0x1D paragraphs the heap starts at 0xFA80 and the limit above the records is 0xFA80 +
        // 0x39A = 0xFE1A, 22 bytes below the program's stack pointer 0xFE30.
        fake::FakeMachine machine;
        machine.psp.memory_top = static_cast<uint16_t>(image_end + room);
        EXPECT_EQ(fake::run_entry(timedate_like_entry), 0) << room;
        EXPECT_EQ(machine.output, expected) << room;
    }
}

// Here the image fits but console_init cannot place its records. With 0x1C paragraphs the heap
// starts at 0xFA90, and both records would put the limit at 0xFA90 + 0x39A = 0xFE2A, above the
// reported SP of FE24. The SS shown is the lowered data segment: 0x1111 - (0xFC5 - 0x1C) = 0x168.
TEST(MemoryStart, NoRoomForTheConsoleRecords) {
    struct Case {
        uint16_t room;
        const char* point;
    };
    const std::vector<Case> cases = {
        // Room for the input record, not for the output record.
        {0x1C, "PC = 1010: 0080; SS = 0168, FP = FE2A, SP = FE24\r\n"},
        // Not even for the input record.
        {0x00, "PC = 1010: 0080; SS = 014C, FP = FE2A, SP = FE24\r\n"},
    };
    for (const Case& c : cases) {
        fake::FakeMachine machine;
        machine.psp.memory_top = static_cast<uint16_t>(image_end + c.room);
        entry_calls = 0;
        EXPECT_EQ(fake::run_entry(counting_entry), 1) << c.room;
        // The entry has started, unlike in the case of an image that does not fit, so the full
        // error report appears instead of the short message.
        EXPECT_EQ(entry_calls, 1);
        EXPECT_EQ(machine.output,
                  std::string("\r\n? Error: Operation error in runtime\r\n  Error Code 1268\r\n") +
                      c.point)
            << c.room;
        EXPECT_EQ(machine.vectors[0], &fake::FakeMachine::initial_divide_vector);
    }
}

// Loops without an exit, so only a runtime error ends it. The first two scopes have blocks of
// their own: their frames are gone before the next routine enters, and each routine is an
// outermost one.
void drivelist_like() {
    for (;;) {
        {
            RuntimeScope scope{routines::format_write_begin};
            put(" DRIVE NUMBER");
            hold_record();
        }
        {
            RuntimeScope scope{routines::list_read_begin};
            start_console_read();
        }
        RuntimeScope scope{routines::list_read_int16};
        end_console_read();
    }
}

TEST(MemoryStack, FramesThatReachTheLimitOverflow) {
    // With 29 paragraphs the prompt's frames fit and the READ's item does
    // not: the stack is reset and 2000 reports the routine's own point.
    fake::FakeMachine machine;
    machine.psp.memory_top = image_end + 0x1D;
    machine.type("3");
    EXPECT_EQ(fake::run_program(drivelist_like), 1);
    // The typed 3 is echoed before the item's routine fails to enter. FP and SP are the program's
    // own values from before any runtime frame, as the trace test below finds them.
    EXPECT_EQ(machine.output, "DRIVE NUMBER3\r\n"
                              "\r\n? Error: stack overflow \r\n  Error Code 2000\r\n"
                              "PC = 1010: 0440; SS = 0169, FP = FE3A, SP = FE30\r\n");
}

// A large frame of 250 bytes reaches the limit after a few hundred calls.
constexpr RuntimeRoutine deep_routine{0x0700, 250};
int depth = 0;

void recurse() {
    RuntimeScope scope{deep_routine};
    // Bounded, so that a stack check that never fires fails the test.
    if (++depth < 1000) {
        recurse();
    }
}

TEST(MemoryStack, DeepNestingOverflowsAtTheLimit) {
    fake::FakeMachine machine;
    depth = 0;
    // depth grows only after a scope has been entered, so it counts the frames that fit: (65072 -
    // 922 - 1) / 250 = 256. The 1 taken off means that the stack pointer must stay above the
    // limit, not on it.
    EXPECT_EQ(fake::run_program(recurse), 1);
    // The frames from FE30h down to the limit above the records (39Ah).
    EXPECT_EQ(depth, (0xFE30 - 0x39A - 1) / 250);
    // The outermost entry keeps its point; the report's own frame found
    // room because the stack was reset first.
    EXPECT_EQ(machine.output, "\r\n? Error: stack overflow \r\n  Error Code 2000\r\n"
                              "PC = 1010: 0700; SS = 1111, FP = FE2A, SP = FD36\r\n");
}

// Filled while the program runs and checked after it has ended; global because the lambda captures
// nothing.
struct Trace {
    uint16_t sp_before;
    uint16_t fp_before;
    uint16_t sp_inside;
    uint16_t fp_inside;
    uint16_t saved_fp;
    uint16_t return_offset;
    uint16_t return_segment;
    FailurePoint point_inside;
    FailurePoint point_nested;
    FailurePoint point_after_nested;
    FailurePoint point_after;
    uint16_t sp_after;
    uint16_t fp_after;
};
Trace trace{};

TEST(MemoryStack, EnterAndLeaveKeepFramesAndTheFailurePoint) {
    fake::FakeMachine machine;
    trace = Trace{};
    EXPECT_EQ(fake::run_program(+[] {
                  trace.sp_before = memory::stack_pointer();
                  trace.fp_before = memory::frame_pointer();
                  {
                      RuntimeScope outer{routines::format_write_begin};
                      trace.sp_inside = memory::stack_pointer();
                      trace.fp_inside = memory::frame_pointer();
                      trace.saved_fp = memory::segment_word(trace.fp_inside);
                      trace.return_offset = memory::segment_word(trace.fp_inside + 2);
                      trace.return_segment = memory::segment_word(trace.fp_inside + 4);
                      trace.point_inside = failure_point();
                      {
                          RuntimeScope inner{routines::format_write_chars};
                          trace.point_nested = failure_point();
                      }
                      trace.point_after_nested = failure_point();
                  }
                  trace.point_after = failure_point();
                  trace.sp_after = memory::stack_pointer();
                  trace.fp_after = memory::frame_pointer();
                  program_stop(1, 0, 0, nullptr);
              }),
              0);
    EXPECT_EQ(trace.sp_before, 0xFE30);
    EXPECT_EQ(trace.fp_before, 0xFE3A);
    // The 18 bytes of the frame are 6 for the far return address and the saved frame pointer,
    // which lies where the new frame pointer points, and 12 below them.
    EXPECT_EQ(trace.sp_inside, 0xFE30 - 18);
    EXPECT_EQ(trace.fp_inside, 0xFE30 - 6);
    EXPECT_EQ(trace.saved_fp, 0xFE3A);
    EXPECT_EQ(trace.return_offset, 0x0200);
    EXPECT_EQ(trace.return_segment, 0x1010);
    EXPECT_EQ(trace.point_inside.code_segment, 0x1010);
    EXPECT_EQ(trace.point_inside.code_offset, 0x0200);
    EXPECT_EQ(trace.point_inside.frame_pointer, 0xFE2A);
    EXPECT_EQ(trace.point_inside.stack_pointer, 0xFE1E);
    // A nested routine keeps the outermost point, and leaving it too.
    EXPECT_EQ(trace.point_nested.code_offset, 0x0200);
    EXPECT_EQ(trace.point_after_nested.code_offset, 0x0200);
    // Leaving the outermost scope clears the point, so the next routine entered can set its own.
    EXPECT_EQ(trace.point_after.stack_pointer, 0);
    EXPECT_EQ(trace.sp_after, 0xFE30);
    EXPECT_EQ(trace.fp_after, 0xFE3A);
}

} // namespace
