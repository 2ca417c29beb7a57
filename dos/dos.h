// The DOS function-interrupt services the programs and the run-time call,
// as plain routines. Each routine forwards to the machine in force: the one
// that the program's main installs with use_machine() (the Linux host), or a
// test double. This layer knows no implementation of its own.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace dos {

// 2Ch: CH hour, CL minute, DH second, DL hundredths.
struct SystemTime {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t hundredths;
};

// 2Ah: CX year, DH month, DL day, AL day of the week (0 = Sunday).
struct SystemDate {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t weekday;
};

// What an interrupt handler is told about the code it interrupted: the
// segment and offset of the faulting instruction as the machine reports it.
struct InterruptFrame {
    uint16_t code_segment;
    uint16_t code_offset;
};

// An interrupt vector: the handler in force, or nullptr for the machine's own.
using InterruptHandler = void (*)(const InterruptFrame&);

// The fields of the program segment prefix that the run-time reads.
struct ProgramSegmentPrefix {
    uint16_t segment;    // paragraph of the prefix itself
    uint16_t memory_top; // word at offset 2: paragraph past the memory block
};

inline constexpr uint8_t divide_error_vector = 0x00;
inline constexpr uint8_t search_no_match = 0xFF;
inline constexpr uint8_t search_match = 0x00;

// Sizes of the byte layouts the search services work on.
inline constexpr int fcb_size = 37;        // normal FCB
inline constexpr int dta_search_size = 33; // drive byte + directory entry
inline constexpr int dir_entry_size = 32;
inline constexpr int keyboard_capacity = 127; // 0Ah block capacity byte used here

class Machine {
  public:
    virtual ~Machine() = default;
    virtual void display_output(uint8_t byte) = 0;                   // 02h
    virtual void print_string(const uint8_t* text) = 0;              // 09h
    virtual void buffered_input(uint8_t* block) = 0;                 // 0Ah
    virtual void set_dta(uint8_t* area) = 0;                         // 1Ah
    virtual uint8_t search_first(uint8_t* fcb) = 0;                  // 11h
    virtual uint8_t search_next(uint8_t* fcb) = 0;                   // 12h
    virtual void set_vector(uint8_t number, InterruptHandler h) = 0; // 25h
    virtual InterruptHandler get_vector(uint8_t number) = 0;         // 35h
    virtual SystemDate get_date() = 0;                               // 2Ah
    virtual SystemTime get_time() = 0;                               // 2Ch
    [[noreturn]] virtual void terminate(uint8_t status) = 0;         // 4Ch
    virtual ProgramSegmentPrefix prefix() = 0;
};

namespace detail {
// The machine installed, or null before one is.
extern Machine* installed_machine;
// A service called with no machine installed: a message on standard error
// and an abnormal end, as there is nothing to carry the call out.
[[noreturn]] void no_machine();
} // namespace detail

// The machine in force.
inline Machine& machine() {
    Machine* m = detail::installed_machine;
    if (m == nullptr) {
        detail::no_machine();
    }
    return *m;
}
// Installs m (nullptr: none). The caller keeps m alive while it is in force.
void use_machine(Machine* m);

inline void display_output(uint8_t byte) {
    machine().display_output(byte);
}
inline void print_string(const uint8_t* text) {
    machine().print_string(text);
}
inline void buffered_input(uint8_t* block) {
    machine().buffered_input(block);
}
inline void set_dta(uint8_t* area) {
    machine().set_dta(area);
}
inline uint8_t search_first(uint8_t* fcb) {
    return machine().search_first(fcb);
}
inline uint8_t search_next(uint8_t* fcb) {
    return machine().search_next(fcb);
}
inline void set_vector(uint8_t number, InterruptHandler h) {
    machine().set_vector(number, h);
}
inline InterruptHandler get_vector(uint8_t number) {
    return machine().get_vector(number);
}
inline SystemDate get_date() {
    return machine().get_date();
}
inline SystemTime get_time() {
    return machine().get_time();
}
[[noreturn]] inline void terminate(uint8_t status) {
    machine().terminate(status);
    std::abort(); // not reached: a call through the interface is not known to end
}
inline ProgramSegmentPrefix prefix() {
    return machine().prefix();
}

} // namespace dos
