/*
 * Models the program's data segment as an array of bytes in which the heap grows up and the stack
 * grows down. plan_memory works out a layout from the program prefix, and set_up_memory must apply
 * it before the heap and stack are used. heap_allocate and the frame functions then move the two
 * ends towards each other, with stack_margin kept between them. Pointers into the stack are 16-bit
 * offsets, and each frame stores its caller's frame pointer in the segment itself.
 */
#include "console/life/memory_model.h"

#include <algorithm>
#include <array>

namespace memory {

namespace {

// Return address (offset and segment) and the saved frame pointer.
constexpr uint16_t frame_link_bytes = 6;

struct Memory {
    // The array is aligned so that an aligned offset in the segment is also an aligned address for
    // the object placed there.
    alignas(heap_alignment) std::array<uint8_t, segment_bytes> segment{};
    MemoryLayout layout{};
    uint16_t stack_pointer = stack_top;
    uint16_t frame_pointer = stack_top;
    uint16_t stack_reset_point = stack_top - stack_reset_depth;
    uint16_t heap_end = heap_header_bytes;
    // Kept at heap_end + stack_margin: whatever moves heap_end must move this too.
    uint16_t stack_limit = heap_header_bytes + stack_margin;
};

Memory state;

void put_word(uint16_t offset, uint16_t value) {
    state.segment[offset] = static_cast<uint8_t>(value);
    state.segment[static_cast<uint16_t>(offset + 1)] = static_cast<uint8_t>(value >> 8);
}

// A frame has to hold at least its own link, so a request for 2 bytes takes 6.
uint16_t effective_frame(uint16_t frame_bytes) {
    return std::max(frame_bytes, frame_link_bytes);
}

} // namespace

std::optional<MemoryLayout> plan_memory(const dos::ProgramSegmentPrefix& prefix) {
    // Summed in 32 bits, since a high prefix segment plus the sizes could pass 65535 and make the
    // test below succeed wrongly.
    const uint32_t static_start = uint32_t{prefix.segment} + prefix_paragraphs + code_paragraphs;
    const uint32_t image_end = static_start + static_data_paragraphs;
    if (prefix.memory_top < image_end) {
        return std::nullopt;
    }
    const uint32_t available = prefix.memory_top - image_end;
    const uint32_t shortfall = available < wanted_paragraphs ? wanted_paragraphs - available : 0;
    MemoryLayout layout{};
    layout.prefix_segment = prefix.segment;
    layout.memory_top = prefix.memory_top;
    layout.code_segment = static_cast<uint16_t>(prefix.segment + prefix_paragraphs);
    layout.image_end = static_cast<uint16_t>(image_end);
    layout.shortfall = static_cast<uint16_t>(shortfall);
    // The static data moves up by wanted - shortfall paragraphs and keeps
    // its offset, so the segment begins one paragraph above the static
    // data's place in the image, lowered by the shortfall.
    layout.data_segment = static_cast<uint16_t>(static_start + 1 - shortfall);
    // The segment base drops by shortfall paragraphs and this offset rises by as many bytes, so
    // the heap starts at the same absolute place whatever the shortfall.
    layout.heap_start = static_cast<uint16_t>(shortfall * paragraph_bytes);
    return layout;
}

void set_up_memory(const MemoryLayout& layout) {
    state.segment.fill(0);
    state.layout = layout;
    state.stack_pointer = stack_top;
    state.frame_pointer = stack_top;
    state.stack_reset_point = stack_top - stack_reset_depth;
    // An end header alone is an empty heap. It has to be written after the fill, which would wipe
    // it.
    put_word(layout.heap_start, 1);
    state.heap_end = static_cast<uint16_t>(layout.heap_start + heap_header_bytes);
    state.stack_limit = static_cast<uint16_t>(state.heap_end + stack_margin);
}

const MemoryLayout& layout() {
    return state.layout;
}

// A block is its 2-byte header, holding the block's length (even: in use),
// then its bytes; the last header holds 1 and ends the heap. The object in
// a block starts at the next aligned offset.
void* heap_allocate(std::size_t bytes) {
    const uint32_t block = state.heap_end; // the block's bytes follow the end header
    // With an alignment of 16, a block at 34 puts its object at 48. Five bytes then end at 53,
    // rounded up to 54 so that the length, 20, stays even and reads as in use.
    const uint32_t object = (block + heap_alignment - 1) / heap_alignment * heap_alignment;
    uint32_t end = object + bytes;
    end += end & 1u;
    const uint32_t new_heap_end = end + heap_header_bytes;
    // Tested before anything is written, so a refused request leaves the heap as it was.
    if (new_heap_end + stack_margin > state.stack_pointer) {
        return nullptr;
    }
    // The old end header becomes this block's header, and its length includes the gap left for
    // alignment.
    put_word(static_cast<uint16_t>(block - heap_header_bytes), static_cast<uint16_t>(end - block));
    put_word(static_cast<uint16_t>(end), 1);
    state.heap_end = static_cast<uint16_t>(new_heap_end);
    state.stack_limit = static_cast<uint16_t>(new_heap_end + stack_margin);
    return state.segment.data() + object;
}

bool frame_fits(uint16_t frame_bytes) {
    // Computed in int so that a frame larger than the stack pointer gives a negative number
    // instead of wrapping to a large one.
    return int{state.stack_pointer} - effective_frame(frame_bytes) > int{state.stack_limit};
}

// Does not test for room; frame_fits answers that beforehand. With the stack pointer at 1000 and a
// frame of 20, the link goes to 994, holding the old frame pointer, code offset and code segment
// in that order, and the stack pointer ends at 980.
void push_frame(uint16_t code_offset, uint16_t frame_bytes) {
    const uint16_t frame = effective_frame(frame_bytes);
    const uint16_t link = static_cast<uint16_t>(state.stack_pointer - frame_link_bytes);
    put_word(static_cast<uint16_t>(link + 4), state.layout.code_segment);
    put_word(static_cast<uint16_t>(link + 2), code_offset);
    put_word(link, state.frame_pointer);
    state.frame_pointer = link;
    state.stack_pointer = static_cast<uint16_t>(state.stack_pointer - frame);
}

void pop_frame() {
    const uint16_t link = state.frame_pointer;
    // Needs no frame size: the link at 994 gives back 1000. Frames must therefore be popped in the
    // reverse order of pushing.
    state.stack_pointer = static_cast<uint16_t>(link + frame_link_bytes);
    state.frame_pointer = segment_word(link);
}

// Drops the frames at once without following their links; the heap is untouched.
void reset_stack() {
    state.stack_pointer = state.stack_reset_point;
    state.frame_pointer = state.stack_reset_point;
}

uint16_t stack_pointer() {
    return state.stack_pointer;
}
uint16_t frame_pointer() {
    return state.frame_pointer;
}
uint16_t stack_limit() {
    return state.stack_limit;
}
uint16_t heap_start() {
    return state.layout.heap_start;
}
uint16_t heap_end() {
    return state.heap_end;
}

uint16_t segment_word(uint16_t offset) {
    return static_cast<uint16_t>(state.segment[offset] |
                                 state.segment[static_cast<uint16_t>(offset + 1)] << 8);
}

} // namespace memory
