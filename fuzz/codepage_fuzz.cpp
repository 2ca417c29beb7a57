// Host names and typed bytes in the OEM code pages: the first byte picks
// the code page and the terminal's character set, the rest is a host name
// and, the same bytes, what a terminal sends.
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/codepage/terminal_charset.h"
#include "fuzz/fuzz_checks.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::require;

void check_name(std::string_view name, const dos::host::CodePageTable& page) {
    std::vector<uint8_t> out(name.size());
    // Chars, because a packed vector<bool> has no array of bool to hand over; the extra element
    // keeps the buffer from being empty for an empty name.
    std::vector<char> lost(name.size() + 1, 0);
    const auto oem =
        dos::host::oem_upper_name(name, page, out.data(), reinterpret_cast<bool*>(lost.data()));
    require(oem.length <= name.size(), "no more code-page bytes than UTF-8 bytes");
    bool any_lost = false;
    for (std::size_t i = 0; i < oem.length; ++i) {
        const uint8_t b = out[i];
        require(!(b >= 'a' && b <= 'z'), "ASCII letters are upper-cased");
        // Upper-casing a finished byte again must change nothing, which also covers the code
        // page's letters from 80h up.
        require(dos::host::upper_byte(page, b) == b, "every byte is upper-cased");
        require(lost[i] == 0 || b == dos::host::unheld_mark, "a lost character shows as _");
        any_lost = any_lost || lost[i] != 0;
    }
    require(oem.lossy == any_lost, "a name is lossy when a character was lost");
}

// Walks the bytes as a terminal's input, skipping ASCII and decoding the rest. Each decoded key
// must use at least one byte, or the loop would not end.
void check_typing(const uint8_t* bytes, std::size_t n, const dos::host::TerminalCharset& set) {
    std::size_t at = 0;
    while (at < n) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        // The same bytes are decoded twice: first as if more could follow, then as the end of the
        // input. The two may differ only where the first answer is More.
        const auto waiting = set.typed(bytes + at, n - at, false);
        const auto typed = set.typed(bytes + at, n - at, true);
        require(typed.status != dos::host::TypedStatus::More, "no more waiting at the end");
        require(typed.used >= 1 && typed.used <= n - at, "a key takes bytes that are there");
        require(waiting.status == dos::host::TypedStatus::More || waiting.used == typed.used,
                "waiting changes only a cut-off character");
        require(typed.status != dos::host::TypedStatus::Byte || typed.byte >= 0x80,
                "a typed character from 80h is a byte from 80h");
        at += typed.used;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::array<const char*, 4> codesets = {"UTF-8", "ISO-8859-1", "ANSI_X3.4-1968",
                                                        "KOI8-R"};
    const auto& page = dos::host::code_page_tables[data[0] % dos::host::code_page_tables.size()];
    const std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);
    check_name(name, page);
    // The first byte serves both choices: 13 picks the character set at 13 / 4 % 4 = 3, KOI8-R,
    // while the page comes from 13 modulo the number of tables.
    const dos::host::TerminalCharset set(page, codesets[(data[0] / 4) % codesets.size()]);
    // An int counter, since a uint8_t would wrap from FFh to 0 and never pass the limit.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string_view shown = set.shown(static_cast<uint8_t>(b));
        require(!shown.empty() && shown.size() <= 4, "each byte is shown as 1 to 4 bytes");
        for (const char c : shown) {
            require(static_cast<uint8_t>(c) >= 0x20 && c != 0x7F, "nothing shown is a control");
        }
    }
    // The name's bytes serve again as typed input, so one input exercises both directions of the
    // same code page.
    check_typing(data + 1, size - 1, set);
    return 0;
}
