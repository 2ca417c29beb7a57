#include "console/run/memory_model.h"

#include <algorithm>
#include <array>
#include <utility>

namespace memory {

namespace {

// Return address (offset and segment) and the saved frame pointer.
constexpr uint16_t frame_link_bytes = 6;

Segment data_segment{};
MemoryState memory{};
// True while the segment is all zero as loaded: set again by each reset,
// cleared whenever the segment is handed out, as every use of it goes
// through segment().
bool segment_as_loaded = true;

std::array<uint8_t, segment_bytes>& segment() {
    segment_as_loaded = false;
    return data_segment.bytes;
}

MemoryState& memory_state() {
    return memory;
}

void put_word(uint16_t offset, uint16_t value) {
    auto& bytes = segment();
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[static_cast<uint16_t>(offset + 1)] = static_cast<uint8_t>(value >> 8);
}

uint16_t effective_frame(uint16_t frame_bytes) {
    return std::max(frame_bytes, frame_link_bytes);
}

} // namespace

std::optional<MemoryLayout> plan_memory(const dos::ProgramSegmentPrefix& prefix) {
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
    layout.heap_start = static_cast<uint16_t>(shortfall * paragraph_bytes);
    return layout;
}

void set_up_memory(const MemoryLayout& layout) {
    MemoryState& memory = memory_state();
    memory.layout = layout;
    put_word(layout.heap_start, 1);
    memory.heap_end = static_cast<uint16_t>(layout.heap_start + heap_header_bytes);
    memory.stack_limit = static_cast<uint16_t>(memory.heap_end + stack_margin);
}

const MemoryLayout& layout() {
    return memory_state().layout;
}

// A block is its 2-byte header, holding the block's length (even: in use),
// then its bytes; the last header holds 1 and ends the heap. The object in
// a block starts at the next aligned offset.
void* heap_allocate(std::size_t bytes) {
    MemoryState& memory = memory_state();
    const uint32_t block = memory.heap_end; // the block's bytes follow the end header
    const uint32_t object = (block + heap_alignment - 1) / heap_alignment * heap_alignment;
    uint32_t end = object + bytes;
    end += end & 1u;
    const uint32_t new_heap_end = end + heap_header_bytes;
    if (new_heap_end + stack_margin > memory.stack_pointer) {
        return nullptr;
    }
    put_word(static_cast<uint16_t>(block - heap_header_bytes), static_cast<uint16_t>(end - block));
    put_word(static_cast<uint16_t>(end), 1);
    memory.heap_end = static_cast<uint16_t>(new_heap_end);
    memory.stack_limit = static_cast<uint16_t>(new_heap_end + stack_margin);
    return segment().data() + object;
}

bool frame_fits(uint16_t frame_bytes) {
    const MemoryState& memory = memory_state();
    return int{memory.stack_pointer} - effective_frame(frame_bytes) > int{memory.stack_limit};
}

void push_frame(uint16_t code_offset, uint16_t frame_bytes) {
    MemoryState& memory = memory_state();
    const uint16_t frame = effective_frame(frame_bytes);
    const uint16_t link = static_cast<uint16_t>(memory.stack_pointer - frame_link_bytes);
    put_word(static_cast<uint16_t>(link + 4), memory.layout.code_segment);
    put_word(static_cast<uint16_t>(link + 2), code_offset);
    put_word(link, memory.frame_pointer);
    memory.frame_pointer = link;
    memory.stack_pointer = static_cast<uint16_t>(memory.stack_pointer - frame);
}

void pop_frame() {
    MemoryState& memory = memory_state();
    const uint16_t link = memory.frame_pointer;
    memory.stack_pointer = static_cast<uint16_t>(link + frame_link_bytes);
    memory.frame_pointer = segment_word(link);
}

void reset_stack() {
    MemoryState& memory = memory_state();
    memory.stack_pointer = memory.stack_reset_point;
    memory.frame_pointer = memory.stack_reset_point;
}

uint16_t stack_pointer() {
    return memory_state().stack_pointer;
}
uint16_t frame_pointer() {
    return memory_state().frame_pointer;
}
uint16_t stack_limit() {
    return memory_state().stack_limit;
}
uint16_t heap_start() {
    return memory_state().layout.heap_start;
}
uint16_t heap_end() {
    return memory_state().heap_end;
}

uint16_t segment_word(uint16_t offset) {
    const auto& bytes = segment();
    return static_cast<uint16_t>(bytes[offset] | bytes[static_cast<uint16_t>(offset + 1)] << 8);
}

void reset_memory() {
    // A segment no one reached since the load or the last reset is left as
    // it is: clearing it would give the process a page of its own for each
    // of its 64 KB, which the first run of a process never needs.
    if (!std::exchange(segment_as_loaded, true)) {
        data_segment = Segment{};
    }
    memory = MemoryState{};
}

} // namespace memory
