/*
 * Builds RunError values without raising them. The builders start from empty_error, whose zeroed
 * length lets append add the pieces one after another. A message that fills the room has no
 * terminating zero, so length is what marks its end.
 */
#include "console/errors/error_messages.h"

#include "console/errors/runtime_texts.h"
#include "console/errors/status_words.h"
#include "console/errors/system_error_words.h"

#include <algorithm>

namespace {

// Appends as much of text as the message has room for.
void append(RunError& error, std::string_view text) {
    const std::size_t room = run_error_message_room - error.length;
    const std::size_t n = std::min(room, text.size());
    std::copy_n(text.begin(), n, error.message + error.length);
    error.length = static_cast<uint8_t>(error.length + n);
}

RunError empty_error(uint16_t number, uint8_t status) {
    RunError error{};
    error.number = number;
    error.status = status;
    return error;
}

} // namespace

RunError file_error(uint16_t number, uint8_t status, std::string_view name) {
    RunError error = empty_error(number, status);
    // Status 0, or one above 17, has no opening word, so the message then starts with the joining
    // text.
    if (status >= 1 && status <= status_word_count) {
        append(error, StatusWords[status]);
    }
    append(error, StatusWords[0]);
    append(error, name);
    return error;
}

RunError no_file_error(uint16_t number) {
    RunError error = empty_error(number, 0);
    append(error, no_file_message);
    return error;
}

RunError system_error(SystemError which) {
    const uint8_t n = static_cast<uint8_t>(which);
    RunError error = empty_error(static_cast<uint16_t>(system_error_base + n), 0);
    for (const SystemErrorEntry& entry : system_error_table) {
        if (entry.error != which) {
            continue;
        }
        // For signed_divide_by_zero the number is 2000 + 52 = 2052, and words 2 and 3 give "signed
        // divide by zero ", 22 bytes with the last blank.
        for (uint8_t i = 0; i < entry.word_count; ++i) {
            append(error, system_error_words[entry.first_word + i]);
            append(error, " ");
        }
    }
    return error;
}
