/*
 * Creates the console's two records in the run-time heap and gives access to them through one
 * static ConsoleUnit. set_console_names has to fill the name slots before open_console copies
 * them, and the record accessors dereference pointers that are null until open_console has run.
 * Both records join the list of open files, whose closing pass calls close_input and close_output.
 */
#include "console/errors/error_numbers.h"
#include "console/records/console_records.h"
#include "console/run/memory_model.h"
#include "console/run/raise_errors.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

ConsoleUnit unit_state{};

ConsoleUnit& unit() {
    return unit_state;
}

void close_output(FileRecord&) {
    // end_record leaves its line end pending; without this step the last record's line would stay
    // unfinished.
    if (unit().output->line_end_pending) {
        write_line_end(' ');
    }
}

void close_input(FileRecord&) {}

template <typename Record> Record* make_record(std::size_t heap_bytes) {
    void* place = memory::heap_allocate(heap_bytes);
    if (place == nullptr) {
        raise_io_error(console_error::no_room_for_records, file_status::file_system);
    }
    // The empty braces zero the record, so positions, flags and error_status start clear whatever
    // the heap held.
    return new (place) Record{};
}

std::string_view slot_name(const std::array<char, console_name_slot_size>& slot) {
    return {slot.data(), slot.size()};
}

} // namespace

void open_console() {
    ConsoleUnit& console = unit();
    console.input = make_record<ConsoleInput>(console_input_heap_bytes);
    console.output = make_record<ConsoleOutput>(console_output_heap_bytes);

    ConsoleInput& input = *console.input;
    set_file_name(input.file, slot_name(console.input_name));
    input.file.close = &close_input;
    // The 0Ah call reads its capacity from the first byte of the block.
    input.KeyboardBlock[0] = dos::keyboard_capacity;
    add_open_file(input.file);

    ConsoleOutput& output = *console.output;
    set_file_name(output.file, slot_name(console.output_name));
    output.file.close = &close_output;
    // Makes emit_record take the first character written as carriage control.
    output.line_start = true;
    add_open_file(output.file);

    console.state = ConsoleState::Fresh;
}

ConsoleOutput& console_output() {
    return *unit().output;
}

ConsoleInput& console_input() {
    return *unit().input;
}

FileRecord& console_output_file() {
    return unit().output->file;
}

FileRecord& console_input_file() {
    return unit().input->file;
}

ConsoleState console_state() {
    return unit().state;
}

void set_console_state(ConsoleState state) {
    unit().state = state;
}

void set_console_names(std::string_view name) {
    ConsoleUnit& console = unit();
    console.input_name.fill(' ');
    console.output_name.fill(' ');
    // A name longer than the 8-character slot is cut.
    const std::size_t n = std::min(name.size(), console.input_name.size());
    std::copy_n(name.begin(), n, console.input_name.begin());
    std::copy_n(name.begin(), n, console.output_name.begin());
}

void reset_console_unit() {
    unit_state = ConsoleUnit{};
}
