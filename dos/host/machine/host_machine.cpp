#include "dos/host/machine/host_machine.h"

#include "dos/host/machine/divide_vector.h"
#include "dos/host/drives/drive_search.h"
#include "dos/host/machine/host_clock.h"
#include "dos/host/machine/host_signals.h"
#include "dos/host/console/key_decoder.h"
#include "dos/host/console/line_editor.h"
#include "dos/host/console/output_buffer.h"
#include "dos/host/console/pipe_line_input.h"
#include "dos/host/console/stdin_reader.h"
#include "dos/host/console/terminal_session.h"
#include "dos/host/codepage/terminal_text.h"

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace dos::host {

namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int escape_wait_ms = 50;

// How long a program ending by a signal waits for its reader to take the
// output still buffered.
constexpr int ending_flush_ms = 1000;

// The program segment prefix: the program is loaded at paragraph 1000h and
// owns all conventional memory up to A000h.
constexpr ProgramSegmentPrefix host_prefix{0x1000, 0xA000};

// The number of bytes before the "$" that ends text, 8 at a time: whole
// aligned words, which never cross into another page, so the word holding
// the "$" is read past it.
using AliasedWord [[gnu::may_alias]] = uint64_t;

// The bytes before the "$" that ends text. Most texts are short and were
// just written byte by byte: the first 16 bytes are read one at a time,
// which never waits for those writes to settle as a wider read does.
std::size_t dollar_length_long(const uint8_t* text);

std::size_t dollar_length(const uint8_t* text) {
    for (std::size_t n = 0; n < 16; ++n) {
        if (text[n] == '$') {
            return n;
        }
    }
    return 16 + dollar_length_long(text + 16);
}

[[gnu::no_sanitize_address]] std::size_t dollar_length_long(const uint8_t* text) {
    if constexpr (std::endian::native != std::endian::little) {
        const uint8_t* end = text;
        while (*end != '$') {
            ++end;
        }
        return static_cast<std::size_t>(end - text);
    }
    constexpr uint64_t ones = 0x0101010101010101;
    constexpr uint64_t highs = ones * 0x80;
    const std::size_t skipped = reinterpret_cast<std::uintptr_t>(text) % 8;
    const auto* word = reinterpret_cast<const AliasedWord*>(text - skipped);
    // The bytes before text are made unlike "$" so they neither match nor
    // borrow from the bytes after them.
    uint64_t x = (*word ^ (ones * '$')) | ((uint64_t{1} << (8 * skipped)) - 1);
    uint64_t found = (x - ones) & ~x & highs;
    while (found == 0) {
        ++word;
        x = *word ^ (ones * '$');
        found = (x - ones) & ~x & highs;
    }
    const auto* at = reinterpret_cast<const uint8_t*>(word) + std::countr_zero(found) / 8;
    return static_cast<std::size_t>(at - text);
}

void act_on_pending_signal();
[[noreturn]] void end_by_fault(int signo);
[[noreturn]] void fail_write(int error);

class HostMachine final : public Machine {
  public:
    HostMachine() {
        install_signal_handlers();
        // A closed pipe shows as EPIPE, so that the terminal can be put back
        // before the process ends by SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        install_divide_vector(end_by_fault);
        if (text_.utf8_screen()) {
            output_.count_utf8_characters();
        }
    }
    ~HostMachine() override { finish(); }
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
        if (block[0] == 0) {
            output_.flush();
            return;
        }
        // Raw mode comes before the prompt goes out, so that whatever is
        // typed once the prompt shows reaches the editor, not the terminal's
        // own line editing.
        if (::isatty(STDIN_FILENO) == 1 && terminal_.enter_raw()) {
            output_.flush();
            read_typed_line(block);
            output_.flush();
            terminal_.restore();
        } else {
            output_.flush();
            read_piped_line(block);
        }
    }

    void set_dta(uint8_t* area) override { dta_ = area; }
    uint8_t search_first(uint8_t* fcb) override { return host::search_first(fcb, dta_); }
    uint8_t search_next(uint8_t* fcb) override { return host::search_next(fcb, dta_); }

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
        finish();
        std::exit(status);
    }

    ProgramSegmentPrefix prefix() override { return host_prefix; }

    // The break action and the other signals: the screen shows "^C" for
    // Ctrl-C, the output goes out, the terminal gets its modes back and the
    // process ends by the signal.
    [[noreturn]] void end_by(int signo) {
        if (signo == SIGINT) {
            // What is already buffered goes first; then there is room.
            output_.flush_for(ending_flush_ms);
            output_.put(std::string_view("^C\r\n"));
        }
        end_quietly_by(signo);
    }

    // A reader that has stopped taking the output must not keep a program
    // that is being ended by a signal alive, nor turn its end into another.
    [[noreturn]] void end_quietly_by(int signo) {
        output_.flush_for(ending_flush_ms);
        terminal_.restore();
        end_by_signal(signo);
    }

    // Ends after a write that failed: quietly for a closed pipe, as Unix
    // tools do, else with a one-line message and status 1.
    [[noreturn]] void end_by_write_error(int error) {
        terminal_.restore();
        if (error == EPIPE) {
            end_by_signal(SIGPIPE);
        }
        std::string message = program_invocation_short_name;
        message += ": write error: ";
        message += std::strerror(error);
        message += '\n';
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, message.data(), message.size());
        ::_exit(1);
    }

  private:
    void check_break() {
        if (pending_signal() != 0) {
            act_on_pending_signal();
        }
    }

    void finish() {
        output_.flush();
        terminal_.restore();
    }

    void echo(const std::string& bytes) { output_.put(text_.screen(bytes)); }

    void read_piped_line(uint8_t* block) {
        std::string echoed;
        piped_.begin(block[0]);
        while (!piped_.done()) {
            if (input_.available() == 0) {
                echo(echoed);
                echoed.clear();
                output_.flush();
                const ReadStatus status = input_.fill(-1);
                if (status == ReadStatus::Signal) {
                    act_on_pending_signal();
                }
                if (status == ReadStatus::EndOfInput) {
                    piped_.end_of_input(echoed);
                }
                continue;
            }
            input_.consume(piped_.take(input_.data(), input_.available(), echoed));
        }
        echo(echoed);
        piped_.store(block);
    }

    void read_typed_line(uint8_t* block) {
        LineEditor editor(block, output_.column());
        std::string echoed;
        bool waited = false; // the last wait for more bytes timed out
        for (;;) {
            while (input_.available() > 0) {
                const DecodedKey decoded = text_.decode(input_.data(), input_.available(), waited);
                if (decoded.used == 0) {
                    break;
                }
                input_.consume(decoded.used);
                waited = false;
                const EditOutcome outcome = editor.press(decoded.key, echoed);
                echo(echoed);
                echoed.clear();
                if (outcome == EditOutcome::Finished) {
                    editor.store(block);
                    return;
                }
                if (outcome == EditOutcome::Break) {
                    // The editor has shown the "^C" and the line end.
                    end_quietly_by(SIGINT);
                }
            }
            output_.flush();
            const bool sequence_started = input_.available() > 0;
            const ReadStatus status = input_.fill(sequence_started ? escape_wait_ms : -1);
            waited = status == ReadStatus::TimedOut;
            if (status == ReadStatus::Signal) {
                act_on_pending_signal();
            }
            if (status == ReadStatus::EndOfInput && input_.available() == 0) {
                // The terminal has gone: the line ends as piped input does.
                editor.press(Key{KeyName::Byte, 0x1A}, echoed);
                editor.press(Key{KeyName::Byte, '\r'}, echoed);
                echo(echoed);
                editor.store(block);
                return;
            }
            if (status == ReadStatus::EndOfInput) {
                waited = true;
            }
        }
    }

    OutputBuffer output_{STDOUT_FILENO, WriteHooks{act_on_pending_signal, fail_write}};
    StdinReader input_{STDIN_FILENO};
    PipeLineReader piped_;
    TerminalSession terminal_{STDIN_FILENO};
    TerminalText text_{STDIN_FILENO, STDOUT_FILENO};
    uint8_t* dta_ = nullptr;
};

// The machine is made on first use, out of line, so that the calls after
// it are a check of the guard and a load.
[[gnu::noinline, gnu::cold]] HostMachine& make_machine() {
    static HostMachine machine;
    return machine;
}

HostMachine& the_machine() {
    static HostMachine& machine = make_machine();
    return machine;
}

void act_on_pending_signal() {
    const int signo = pending_signal();
    if (signo != 0) {
        the_machine().end_by(signo);
    }
}

void fail_write(int error) {
    the_machine().end_by_write_error(error);
}

// A divide fault with no handler on the vector: the output written so far
// goes out and the terminal gets its modes back before SIGFPE ends it.
void end_by_fault(int signo) {
    the_machine().end_quietly_by(signo);
}

} // namespace

Machine& host_machine() {
    return the_machine();
}

} // namespace dos::host
