#include "dos/host/codepage/codepage.h"

#include "dos/host/process/host_process.h"
#include "dos/host/process/stderr_line.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace dos::host {

const CodePageTable* find_code_page(uint16_t number) {
    for (const CodePageTable& page : code_page_tables) {
        if (page.number == number) {
            return &page;
        }
    }
    return nullptr;
}

CodePageChoice choose_code_page(const char* setting, const char* program) {
    const CodePageTable* fallback = find_code_page(default_code_page);
    if (setting == nullptr || *setting == '\0') {
        return {fallback, {}};
    }
    const char* end = setting + std::strlen(setting);
    // A code page is named by its number as it is written, digits only:
    // "0437" or "+437" is another value, which a reader could take for
    // another number (an octal one) and which gets the warning.
    for (const CodePageTable& page : code_page_tables) {
        if (std::to_string(page.number) == setting) {
            return {&page, {}};
        }
    }
    // The setting's first 40 bytes at most (characters on Windows).
    const std::string_view shown = leading_text(std::string_view(setting, end - setting), 40);
    return {fallback, stderr_line(program, "DOS_CODEPAGE=" + std::string(shown) +
                                               ": unknown code page, using 437")};
}

namespace {

const CodePageTable& chosen_code_page() {
    const CodePageChoice choice =
        choose_code_page(host_setting("DOS_CODEPAGE"), program_short_name());
    if (!choice.warning.empty()) {
        write_to_stderr(choice.warning);
    }
    return *choice.table;
}

} // namespace

const CodePageTable& code_page() {
    static const CodePageTable& page = chosen_code_page();
    return page;
}

int byte_of(const CodePageTable& page, char32_t c) {
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    const auto& sorted = page.by_unicode;
    const auto* found = std::lower_bound(
        sorted.begin(), sorted.end(), c,
        [](const UnicodeByte& entry, char32_t wanted) { return entry.unicode < wanted; });
    return found != sorted.end() && found->unicode == c ? found->byte : -1;
}

} // namespace dos::host
