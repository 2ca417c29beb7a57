#include "dos/host/codepage/codepage.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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
    uint16_t number = 0;
    const auto [stop, error] = std::from_chars(setting, end, number);
    const CodePageTable* page =
        error == std::errc{} && stop == end ? find_code_page(number) : nullptr;
    if (page != nullptr) {
        return {page, {}};
    }
    std::string warning = program;
    warning += ": DOS_CODEPAGE=";
    // The setting is shown as far as it is printable ASCII.
    for (const char* p = setting; p != end && p - setting < 40; ++p) {
        warning += *p >= 0x20 && *p < 0x7F ? *p : '?';
    }
    warning += ": unknown code page, using 437\n";
    return {fallback, warning};
}

namespace {

const CodePageTable& chosen_code_page() {
    const CodePageChoice choice =
        choose_code_page(std::getenv("DOS_CODEPAGE"), program_invocation_short_name);
    if (!choice.warning.empty()) {
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, choice.warning.data(), choice.warning.size());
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
