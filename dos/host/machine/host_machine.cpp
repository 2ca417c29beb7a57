#include "dos/host/machine/host_machine.h"

#include "dos/host/machine/divide_trap.h"
#include "dos/host/machine/host_clock.h"
#include "dos/host/machine/standard_console.h"
#include "dos/host/process/pending_signal.h"
#include "dos/host/process/program_end.h"
#include "dos/host/process/stderr_line.h"
#include "dos/host/terminal/buffered_input.h"
#include "dos/host/terminal/console_ending.h"
#include "dos/host/terminal/output_buffer.h"
#include "dos/host/terminal/terminal_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dos::host {

namespace {

// The program segment prefix: the program is loaded at paragraph 1000h and
// owns all conventional memory up to A000h.
constexpr ProgramSegmentPrefix host_prefix{0x1000, 0xA000};

// The number of bytes before the "$" that ends text. Most texts are short
// and were just written byte by byte (a directory entry copied into the
// DTA): their first 16 bytes are looked at one at a time, which does not
// wait for those writes to settle as the library's wide loads do; longer
// texts go on with find_dollar (rawmemchr on Linux). The README's performance section has the
// gain.
std::size_t dollar_length(const uint8_t* text) {
    constexpr std::size_t looked_at_singly = 16;
    for (std::size_t n = 0; n < looked_at_singly; ++n) {
        if (text[n] == '$') {
            return n;
        }
    }
    const uint8_t* dollar = find_dollar(text + looked_at_singly);
    return static_cast<std::size_t>(dollar - text);
}

// The machine and its parts: standard output, the terminal, standard input
// and the ways out, each given the others it works with.
class HostMachine final : public Machine {
  public:
    explicit HostMachine(const DriveSearch* drives) : drives_(drives) {
        install_host_handlers();
        install_divide_vector(ProgramEnd::end_by_fault, &end_);
        // Before the first output, so that keys typed from the start wait
        // for the first read.
        terminal_.take();
        if (text_.utf8_screen()) {
            output_.count_utf8_characters();
        }
        // A line on standard error comes after what the program wrote
        // before it: at a terminal, on a line of its own.
        set_before_stderr_line([](void* output) { static_cast<OutputBuffer*>(output)->flush(); },
                               &output_);
    }
    ~HostMachine() override {
        set_before_stderr_line(nullptr, nullptr);
        end_.finish();
    }
    HostMachine(const HostMachine&) = delete;
    HostMachine& operator=(const HostMachine&) = delete;

    void display_output(uint8_t byte) override {
        check_break();
        output_.put(text_.screen(byte));
    }

    void print_string(const uint8_t* text) override {
        check_break();
        output_.put(text_.screen(
            std::string_view(reinterpret_cast<const char*>(text), dollar_length(text))));
    }

    void buffered_input(uint8_t* block) override {
        check_break();
        input_.read_line(block);
    }

    void set_dta(uint8_t* area) override { dta_ = area; }
    uint8_t search_first(uint8_t* fcb) override {
        return drives_ != nullptr ? drives_->first(fcb, dta_) : search_no_match;
    }
    uint8_t search_next(uint8_t* fcb) override {
        return drives_ != nullptr ? drives_->next(fcb, dta_) : search_no_match;
    }

    void set_vector(uint8_t number, InterruptHandler h) override {
        if (number == divide_error_vector) {
            // Handlers are told the program's first code paragraph, never a
            // host address.
            set_divide_vector(h,
                              InterruptFrame{static_cast<uint16_t>(host_prefix.segment + 0x10), 0});
        }
    }

    InterruptHandler get_vector(uint8_t number) override {
        return number == divide_error_vector ? divide_vector() : nullptr;
    }

    SystemDate get_date() override { return host_date(); }
    SystemTime get_time() override { return host_time(); }

    [[noreturn]] void terminate(uint8_t status) override {
        check_break();
        end_.exit(status);
    }

    ProgramSegmentPrefix prefix() override { return host_prefix; }

  private:
    void check_break() {
        if (pending_signal() != 0) {
            end_.act_on_pending_signal();
        }
    }

    ConsoleModes& terminal_ = standard_console_modes();
    OutputBuffer output_{standard_output, ending_write_hooks(&end_)};
    ConsoleEnding ending_{output_, terminal_};
    ProgramEnd end_{ending_};
    TerminalText text_{standard_input, standard_output};
    BufferedInput input_{standard_input, output_, terminal_, text_, end_};
    const DriveSearch* drives_;
    uint8_t* dta_ = nullptr;
};

// The machine is made on first use, out of line, so that the calls after
// it are a check of the guard and a load.
[[gnu::noinline, gnu::cold]] HostMachine& make_machine(const DriveSearch* drives) {
    static HostMachine machine(drives);
    return machine;
}

} // namespace

Machine& host_machine(const DriveSearch* drives) {
    static HostMachine& machine = make_machine(drives);
    return machine;
}

} // namespace dos::host
