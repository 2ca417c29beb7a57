#include "dos/host/terminal/buffered_input.h"

#include "dos/host/process/pending_signal.h"

#include <string>

namespace dos::host {

void BufferedInput::read_line(uint8_t* block) {
    if (block[0] == 0) {
        output_.flush();
        return;
    }
    // A continue before this read has nothing on the screen to redraw.
    take_continued();
    if (terminal_.is_terminal()) {
        // The program's mode is in force from the start; a program started
        // in the background takes it here once it is in the foreground.
        terminal_.take();
        read_typed_line(block);
    } else {
        read_piped_line(block);
    }
}

void BufferedInput::on_wait_status(ReadStatus status) {
    if (status == ReadStatus::Signal) {
        end_.act_on_pending_signal();
    }
}

void BufferedInput::read_piped_line(uint8_t* block) {
    std::string echoed;
    piped_.begin(block[0]);
    while (!piped_.done()) {
        if (input_.available() == 0) {
            output_.put(text_.screen(echoed));
            echoed.clear();
            output_.flush();
            const ReadStatus status = input_.fill(-1);
            on_wait_status(status);
            if (status == ReadStatus::EndOfInput) {
                piped_.end_of_input(echoed);
            }
            continue;
        }
        input_.consume(piped_.take(input_.data(), input_.available(), echoed));
    }
    output_.put(text_.screen(echoed));
    piped_.store(block);
}

} // namespace dos::host
