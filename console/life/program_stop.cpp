// END, STOP and PAUSE.
#include "console/errors/runtime_texts.h"
#include "console/life/startup.h"
#include "console/records/console_records.h"
#include "console/run/program_exit.h"
#include "console/run/runtime_entry.h"

#include <string_view>

namespace {

void write_message(std::string_view text) {
    write_text(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size()));
}

// The prompt is CR LF and its text; after "Pause." the CR LF is the line
// end left pending by the message.
void pause_prompt_line() {
    close_line();
    flush_line_end();
    write_message(pause_prompt);
}

// Reads the characters of one typed line, bringing the prompt again for
// each one, until a blank or the end of the line comes.
void wait_for_return() {
    pause_prompt_line();
    start_console_read();
    for (;;) {
        uint8_t c = 0;
        take_chars(&c, 1);
        if (c == ' ' || record_exhausted()) {
            break;
        }
        pause_prompt_line();
    }
    end_console_read();
}

} // namespace

void program_stop(uint16_t stop_flag, uint16_t text_flag, uint16_t length, const uint8_t* text) {
    RuntimeScope scope{routines::program_stop};
    ConsoleOutput& out = console_output();
    set_current_file(&out.file);
    if (!out.line_start) {
        close_line();
    }
    if (console_state() != ConsoleState::LineRead) {
        flush_line_end();
    }
    const bool stop = (stop_flag & 1) != 0;
    if ((text_flag & 1) != 0) {
        write_text(text, length);
    } else {
        write_message(stop ? stop_message : pause_message);
    }
    close_line();
    if (stop) {
        flush_line_end();
        program_exit();
    }
    wait_for_return();
}
