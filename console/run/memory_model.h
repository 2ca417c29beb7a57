// The program's memory, modelled as DOS lays it out.
//
// The load image, in paragraphs (16 bytes) from the prefix segment P that
// DOS gives the program:
//
//   P                        the program segment prefix, 0x10 paragraphs
//   P + 0x10                 the code (the run-time's code segment),
//                            code_paragraphs; every run-time routine has a
//                            fixed offset in it
//   P + 0x10 + code_paras    the static data, static_data_paragraphs: the
//                            512-byte initial stack area, then the run-time's
//                            tables, texts and state (static_data.h sums
//                            them and checks the sums)
//   image end                the paragraph after the load image
//
// At start the static data is moved up to the top of a 64 KB data segment
// (data and stack segment are the same) and the part of the segment below
// it becomes the working storage: the heap grows up from its bottom, the
// stack grows down from the top of the initial stack area. With less memory
// above the image than the working storage wants, the segment starts lower
// by the shortfall: the heap starts 16 x shortfall bytes into the segment,
// just above the code, and heap and stack have less room between them.
//
// The segment itself is a byte array: the heap's block headers, the console
// records and the stack frames (saved frame pointer and return address of
// every run-time routine entered) live in its bytes.
#pragma once

#include "console/run/static_data.h"
#include "dos/dos.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace memory {

inline constexpr uint32_t segment_bytes = 0x10000;
inline constexpr uint16_t prefix_paragraphs = 0x10;
inline constexpr uint16_t code_bytes = 0x1000;
inline constexpr uint16_t code_paragraphs = code_bytes / paragraph_bytes;
// The stack is reset this far below its top before a stack overflow report.
inline constexpr uint16_t stack_reset_depth = 6;
// Room kept between the heap's end and the deepest stack frame.
inline constexpr uint16_t stack_margin = 384;
inline constexpr uint16_t heap_header_bytes = 2;
inline constexpr uint16_t heap_alignment = 16;

// Offset of the static data in the data segment: it lies at the top.
inline constexpr uint16_t static_data_offset =
    static_cast<uint16_t>(segment_bytes - static_data_paragraphs * paragraph_bytes);
inline constexpr uint16_t image_paragraphs =
    prefix_paragraphs + code_paragraphs + static_data_paragraphs;
// What the working storage wants, in paragraphs.
inline constexpr uint16_t wanted_paragraphs = static_data_offset / paragraph_bytes + 1;
// The stack pointer at start: the top of the initial stack area.
inline constexpr uint16_t stack_top = static_data_offset + initial_stack_bytes;

// Where everything lies for one program segment prefix.
struct MemoryLayout {
    uint16_t prefix_segment;
    uint16_t memory_top;
    uint16_t code_segment;
    uint16_t image_end; // paragraph after the load image
    uint16_t shortfall; // paragraphs the working storage lacks
    uint16_t data_segment;
    uint16_t heap_start; // offset in the data segment
};

// The data segment's bytes: the heap's block headers, the console records
// and the stack frames live in them.
struct alignas(heap_alignment) Segment {
    std::array<uint8_t, segment_bytes> bytes;
};

// The registers and pointers of the memory model.
struct MemoryState {
    MemoryLayout layout;
    uint16_t stack_pointer = stack_top;
    uint16_t frame_pointer = stack_top;
    uint16_t stack_reset_point = stack_top - stack_reset_depth;
    uint16_t heap_end = heap_header_bytes;
    uint16_t stack_limit = heap_header_bytes + stack_margin;
};

// The layout for prefix, or nothing when the memory block ends below the
// end of the load image.
std::optional<MemoryLayout> plan_memory(const dos::ProgramSegmentPrefix& prefix);

// Sets the segment up for layout, on the fresh state that program_start's
// reset left: the heap as one block header holding 1, and the stack limit
// above it.
void set_up_memory(const MemoryLayout& layout);
const MemoryLayout& layout();

// Takes bytes from the heap, aligned for any object, and moves the stack
// limit up with the heap's end; nullptr when the stack limit would reach
// the stack in use.
void* heap_allocate(std::size_t bytes);

// The stack check: whether a frame of frame_bytes fits above the limit.
bool frame_fits(uint16_t frame_bytes);
// A frame in the segment's bytes: the return address (the routine's code
// offset and the code segment), the caller's frame pointer, then locals.
void push_frame(uint16_t code_offset, uint16_t frame_bytes);
void pop_frame();
void reset_stack();

uint16_t stack_pointer();
uint16_t frame_pointer();
uint16_t stack_limit();
uint16_t heap_start();
uint16_t heap_end();
uint16_t segment_word(uint16_t offset);

// The segment zeroed and the stack and heap where a fresh load has them.
void reset_memory();

} // namespace memory
