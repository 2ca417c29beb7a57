/*
 * Plays the part of DOS in tests: typed lines, files and clock readings are queued as plain data,
 * and the DOS calls of the code under test use them up or append to one output string. The
 * constructor puts the object in force and the destructor withdraws it. Echoed input and printed
 * text share that string, so a test sees them in call order. A search needs set_dta first and
 * keeps its position in the caller's FCB. Ending the program is an exception, which run_to_end
 * turns back into a status.
 */
#include "tests/support/fake_machine.h"

#include "dos/fcb.h"

#include <algorithm>
#include <cstring>

namespace fake {

DirEntry entry(const std::string& name11, uint8_t attribute, uint32_t size) {
    DirEntry e{};
    // Short names are blank-padded, longer ones cut at 11 bytes; bytes not set here stay zero.
    std::fill(e.begin(), e.begin() + 11, ' ');
    std::copy_n(name11.begin(), std::min<size_t>(name11.size(), 11), e.begin());
    e[dos::entry_attribute] = attribute;
    // The size goes in low byte first: 0x1234 is stored as 34 12 00 00.
    for (int i = 0; i < 4; ++i) {
        e[dos::entry_size + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return e;
}

FakeMachine::FakeMachine() {
    vectors[0] = &FakeMachine::initial_divide_vector;
    dos::use_machine(this);
}

FakeMachine::~FakeMachine() {
    dos::use_machine(nullptr);
}

void FakeMachine::initial_divide_vector(const dos::InterruptFrame&) {}

void FakeMachine::type(const std::string& chars) {
    TypedLine line;
    // The echo is built from the cut text, so characters past 126 are neither stored nor echoed.
    line.chars = chars.substr(0, 126);
    for (char c : line.chars) {
        if (c == 0x1A) {
            line.echo += "^Z";
        } else {
            line.echo += c;
        }
    }
    line.echo += '\r';
    lines_.push_back(std::move(line));
}

void FakeMachine::display_output(uint8_t byte) {
    output.push_back(static_cast<char>(byte));
}

void FakeMachine::print_string(const uint8_t* text) {
    // The text must hold a '$', which ends the loop and is not output.
    while (*text != '$') {
        output.push_back(static_cast<char>(*text++));
    }
}

void FakeMachine::buffered_input(uint8_t* block) {
    ++lines_read_;
    TypedLine line;
    if (lines_.empty()) {
        line.chars = "\x1A";
        line.echo = "\r";
    } else {
        line = std::move(lines_.front());
        lines_.pop_front();
    }
    output += line.echo;
    // Byte 0 is the capacity; the characters and a CR must fit in it.
    const size_t room = block[0] == 0 ? 0 : block[0] - 1u;
    // With capacity 5, "HELLO" is stored as "HELL": count 4, and the CR at byte 6.
    const size_t n = std::min(line.chars.size(), room);
    block[1] = static_cast<uint8_t>(n);
    std::memcpy(block + 2, line.chars.data(), n);
    block[2 + n] = '\r';
}

void FakeMachine::set_dta(uint8_t* area) {
    dta_ = area;
}

void FakeMachine::add_file(uint8_t drive, const std::string& name11, uint8_t attribute) {
    drives[drive].push_back(entry(name11, attribute));
}

// The search position is kept in the FCB's DOS area, as DOS keeps it.
uint8_t FakeMachine::search_from(uint8_t* fcb, uint16_t index) {
    const uint8_t drive = fcb[dos::fcb_drive] == 0 ? default_drive : fcb[dos::fcb_drive];
    auto it = drives.find(drive);
    if (it == drives.end() || dta_ == nullptr) {
        return dos::search_no_match;
    }
    const auto& entries = it->second;
    for (std::size_t i = index; i < entries.size(); ++i) {
        const DirEntry& e = entries[i];
        if (!dos::ordinary_file(e[dos::entry_attribute]) ||
            !dos::pattern_matches(fcb + dos::fcb_name, e.data())) {
            continue;
        }
        // The index after the match is saved low byte first: a match at 299 saves 300 as 2C 01. A
        // failed search leaves the FCB as it was.
        const uint16_t next = static_cast<uint16_t>(i + 1);
        fcb[dos::fcb_dos_area] = static_cast<uint8_t>(next);
        fcb[dos::fcb_dos_area + 1] = static_cast<uint8_t>(next >> 8);
        // This is the resolved drive: FCB drive 0 with default 3 reports 3.
        dta_[0] = drive;
        std::memcpy(dta_ + 1, e.data(), e.size());
        return dos::search_match;
    }
    return dos::search_no_match;
}

uint8_t FakeMachine::search_first(uint8_t* fcb) {
    ++searches_started;
    return search_from(fcb, 0);
}

uint8_t FakeMachine::search_next(uint8_t* fcb) {
    const uint16_t index =
        static_cast<uint16_t>(fcb[dos::fcb_dos_area] | (fcb[dos::fcb_dos_area + 1] << 8));
    return search_from(fcb, index);
}

void FakeMachine::set_vector(uint8_t number, dos::InterruptHandler h) {
    vectors[number] = h;
}

dos::InterruptHandler FakeMachine::get_vector(uint8_t number) {
    return vectors[number];
}

void FakeMachine::divide_fault(dos::InterruptFrame frame) {
    if (vectors[0] != nullptr) {
        vectors[0](frame);
    }
}

dos::SystemDate FakeMachine::get_date() {
    ++date_calls;
    // Queued readings are used up first, then the fixed date repeats; both kinds count as calls.
    if (!date_readings.empty()) {
        dos::SystemDate d = date_readings.front();
        date_readings.pop_front();
        return d;
    }
    return date;
}

dos::SystemTime FakeMachine::get_time() {
    ++time_calls;
    if (!time_readings.empty()) {
        dos::SystemTime t = time_readings.front();
        time_readings.pop_front();
        return t;
    }
    return time;
}

void FakeMachine::terminate(uint8_t status) {
    exit_status = status;
    // The throw unwinds the code under test, so this never returns to its caller.
    throw ProgramEnded{status};
}

dos::ProgramSegmentPrefix FakeMachine::prefix() {
    return psp;
}

int run_to_end(void (*body)()) {
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    // A real status is one byte, 0 to 255, so -1 cannot be mistaken for one.
    return -1;
}

} // namespace fake
