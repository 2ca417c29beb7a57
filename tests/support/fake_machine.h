// A test double of the DOS layer: scripted typed lines, a settable clock and
// calendar, in-memory drives and captured output bytes. Constructing one
// installs it as the machine in force; destroying it puts the host back.
#pragma once

#include "dos/dos.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace fake {

// Thrown by 4Ch so that a test can watch a program end.
struct ProgramEnded {
    uint8_t status;
};

using DirEntry = std::array<uint8_t, dos::dir_entry_size>;

// A directory entry with the 11 name bytes given as "NAME    EXT".
DirEntry entry(const std::string& name11, uint8_t attribute = 0x20, uint32_t size = 0);

// What one 0Ah call delivers.
struct TypedLine {
    std::string chars; // what DOS stores before the CR (Ctrl-Z as 1Ah)
    std::string echo;  // what DOS echoes, the Enter's CR included
};

class FakeMachine : public dos::Machine {
  public:
    FakeMachine();
    ~FakeMachine() override;
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // Input: a line typed and ended by Enter. Stored as DOS stores it (at
    // most 126 characters) and echoed as the characters and a lone CR, with
    // Ctrl-Z shown as "^Z".
    void type(const std::string& chars);
    // With no scripted line left, 0Ah gives what the host gives at the end
    // of its input: a line holding one Ctrl-Z, echoing only the CR.
    int lines_read() const { return lines_read_; }
    int lines_left() const { return static_cast<int>(lines_.size()); }

    // Output bytes, in call order.
    std::string output;

    // Clock and calendar. Each 2Ch reading takes the next of time_readings
    // if any is left, else time; likewise 2Ah with date_readings and date.
    dos::SystemTime time{9, 5, 3, 7};
    dos::SystemDate date{1985, 1, 5, 6};
    std::deque<dos::SystemTime> time_readings;
    std::deque<dos::SystemDate> date_readings;
    int time_calls = 0;
    int date_calls = 0;

    // Drives 1 = A ... 26 = Z; the default drive (byte 0) is default_drive.
    // A drive not in the map is absent.
    std::map<uint8_t, std::vector<DirEntry>> drives;
    uint8_t default_drive = 3;
    void add_file(uint8_t drive, const std::string& name11, uint8_t attribute = 0x20);
    uint8_t* dta() const { return dta_; }
    int searches_started = 0;

    // Program segment prefix.
    dos::ProgramSegmentPrefix psp{0x1000, 0xA000};

    // Interrupt vectors; vector 0 starts as initial_divide_vector.
    std::array<dos::InterruptHandler, 256> vectors{};
    static void initial_divide_vector(const dos::InterruptFrame&);
    // Enters the handler on vector 0 as a divide fault at frame would.
    void divide_fault(dos::InterruptFrame frame = {0x1010, 0x0042});

    // 4Ch: the status passed, and -1 until the program ends.
    int exit_status = -1;

    void display_output(uint8_t byte) override;
    void print_string(const uint8_t* text) override;
    void buffered_input(uint8_t* block) override;
    void set_dta(uint8_t* area) override;
    uint8_t search_first(uint8_t* fcb) override;
    uint8_t search_next(uint8_t* fcb) override;
    void set_vector(uint8_t number, dos::InterruptHandler h) override;
    dos::InterruptHandler get_vector(uint8_t number) override;
    dos::SystemDate get_date() override;
    dos::SystemTime get_time() override;
    [[noreturn]] void terminate(uint8_t status) override;
    dos::ProgramSegmentPrefix prefix() override;

  private:
    uint8_t search_from(uint8_t* fcb, uint16_t index);

    std::deque<TypedLine> lines_;
    int lines_read_ = 0;
    uint8_t* dta_ = nullptr;
};

// Runs body and returns the exit status it ends with through 4Ch, or -1 if
// it returns without ending the program.
int run_to_end(void (*body)());

} // namespace fake
