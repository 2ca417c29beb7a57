#include "dos/host/terminal/buffered_input.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/process/pending_signal.h"
#include "dos/host/process/windows/console_signals.h"
#include "dos/host/terminal/console_key.h"
#include "dos/host/terminal/line_editor.h"

#include <csignal>
#include <optional>
#include <string>
#include <windows.h>

namespace dos::host {

namespace {

enum class ConsoleRead : uint8_t { key, none, signalled, gone };

// The next record of the console, once one is there; a key event into key.
ConsoleRead take_record(HANDLE console, KEY_EVENT_RECORD& key) {
    // One record at a time: the keys after the line's Enter stay queued
    // for the next read.
    INPUT_RECORD record{};
    DWORD got = 0;
    if (ReadConsoleInputW(console, &record, 1, &got) == 0) {
        return ConsoleRead::gone;
    }
    if (got == 0 || record.EventType != KEY_EVENT) {
        return ConsoleRead::none;
    }
    key = record.Event.KeyEvent;
    return ConsoleRead::key;
}

// The next key event of the console, waiting for it or for a control event.
ConsoleRead next_key_event(HANDLE console, KEY_EVENT_RECORD& key) {
    const HANDLE waits[2] = {console, static_cast<HANDLE>(control_event())};
    if (pending_signal() != 0) {
        return ConsoleRead::signalled;
    }
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_FAILED) {
        return ConsoleRead::gone;
    }
    if (pending_signal() != 0) {
        return ConsoleRead::signalled;
    }
    return take_record(console, key);
}

// Whether a record waits in the console's queue.
bool record_queued(HANDLE console) {
    DWORD queued = 0;
    return GetNumberOfConsoleInputEvents(console, &queued) != 0 && queued > 0;
}

// Gives the editor the key of one key event (as often as it repeats); the
// outcome of its last press.
EditOutcome press_event(LineEditor& editor, const KEY_EVENT_RECORD& event,
                        const CodePageTable& page, OutputBuffer& output) {
    const std::optional<Key> key = console_key({event.bKeyDown != 0, event.wVirtualKeyCode,
                                                static_cast<char16_t>(event.uChar.UnicodeChar)},
                                               page);
    EditOutcome outcome = EditOutcome::Editing;
    std::string echoed;
    for (WORD n = 0; key && n < (event.wRepeatCount == 0 ? 1 : event.wRepeatCount); ++n) {
        outcome = editor.press(*key, echoed);
        output.put(echoed);
        echoed.clear();
        if (outcome != EditOutcome::Editing) {
            break;
        }
    }
    return outcome;
}

} // namespace

void BufferedInput::read_typed_line(uint8_t* block) {
    LineEditor editor(block, output_.column());
    const HANDLE console = GetStdHandle(STD_INPUT_HANDLE);
    const CodePageTable& page = code_page();
    for (;;) {
        output_.flush();
        KEY_EVENT_RECORD event{};
        const ConsoleRead read = next_key_event(console, event);
        if (read == ConsoleRead::signalled) {
            // The keys typed before the Ctrl-C are queued still, and are
            // taken first: a line they finish is read, and the break comes
            // at the next service call.
            while (record_queued(console)) {
                if (take_record(console, event) == ConsoleRead::key &&
                    press_event(editor, event, page, output_) == EditOutcome::Finished) {
                    editor.store(block);
                    return;
                }
            }
            end_.act_on_pending_signal();
        }
        if (read == ConsoleRead::gone) {
            // The console has gone: the line ends as piped input does.
            std::string echoed;
            editor.press(Key{KeyName::Byte, 0x1A}, echoed);
            editor.press(Key{KeyName::Byte, '\r'}, echoed);
            output_.put(echoed);
            editor.store(block);
            return;
        }
        if (read != ConsoleRead::key) {
            continue;
        }
        const EditOutcome outcome = press_event(editor, event, page, output_);
        if (outcome == EditOutcome::Finished) {
            editor.store(block);
            return;
        }
        if (outcome == EditOutcome::Break) {
            // The editor has shown the "^C" and the line end.
            end_.end_quietly_by(SIGINT);
        }
    }
}

} // namespace dos::host
