#include "dos/host/terminal/buffered_input.h"

#include "dos/host/process/pending_signal.h"
#include "dos/host/terminal/key_decoder.h"
#include "dos/host/terminal/line_editor.h"

#include <csignal>
#include <string>
#include <string_view>

namespace dos::host {

namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int escape_wait_ms = 50;

// The screen line after echo: what follows its last CR or LF, bells left
// out, so that showing it again from the line's start puts the cursor
// where it was.
void follow_line(std::string& line, std::string_view echo) {
    const std::size_t end = echo.find_last_of("\r\n");
    if (end != std::string::npos) {
        line.clear();
    }
    for (std::size_t i = end == std::string::npos ? 0 : end + 1; i < echo.size(); ++i) {
        if (echo[i] != '\a') {
            line += echo[i];
        }
    }
}

} // namespace

// Gives the editor the keys the reader holds; complete: no more bytes came
// in time, so a sequence cut off is taken as it is. True when the line is
// finished.
bool BufferedInput::press_keys(LineEditor& editor, std::string& line, bool complete) {
    std::string echoed;
    while (input_.available() > 0) {
        const DecodedKey decoded = text_.decode(input_.data(), input_.available(), complete);
        if (decoded.used == 0) {
            return false;
        }
        input_.consume(decoded.used);
        complete = false;
        const EditOutcome outcome = editor.press(decoded.key, echoed);
        // The line is kept as the screen shows it, for the redraw.
        const std::string_view shown = text_.screen(echoed);
        output_.put(shown);
        follow_line(line, shown);
        echoed.clear();
        if (outcome == EditOutcome::Finished) {
            return true;
        }
        if (outcome == EditOutcome::Break) {
            // The editor has shown the "^C" and the line end.
            end_.end_quietly_by(SIGINT);
        }
    }
    return false;
}

void BufferedInput::read_typed_line(uint8_t* block) {
    LineEditor editor(block, output_.column());
    // The screen line as it stands, the prompt first, for a redraw after a
    // stop.
    std::string line(output_.line_text());
    bool waited = false; // the last wait for more bytes timed out
    for (;;) {
        if (press_keys(editor, line, waited)) {
            editor.store(block);
            return;
        }
        output_.flush();
        const bool sequence_started = input_.available() > 0;
        const ReadStatus status = input_.fill(sequence_started ? escape_wait_ms : -1);
        waited = status == ReadStatus::TimedOut;
        if (status == ReadStatus::Signal && pending_signal() == SIGINT) {
            // The terminal sends SIGINT as Ctrl-C arrives: the keys typed
            // before it are queued still, and are taken first. A line they
            // finish is read; the break comes at the next service call.
            input_.take_queued();
            if (press_keys(editor, line, true)) {
                editor.store(block);
                return;
            }
        }
        on_wait_status(status);
        if (status == ReadStatus::Continued) {
            // Whatever the shell showed meanwhile, the line comes back as
            // it was, from its start.
            output_.put(std::string_view("\r"));
            output_.put(line);
        }
        if (status == ReadStatus::EndOfInput && input_.available() == 0) {
            // The terminal has gone: the line ends as piped input does.
            std::string echoed;
            editor.press(Key{KeyName::Byte, 0x1A}, echoed);
            editor.press(Key{KeyName::Byte, '\r'}, echoed);
            output_.put(text_.screen(echoed));
            editor.store(block);
            return;
        }
        if (status == ReadStatus::EndOfInput) {
            waited = true;
        }
    }
}

} // namespace dos::host
