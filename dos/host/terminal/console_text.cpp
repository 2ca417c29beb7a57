#include "dos/host/terminal/console_text.h"

namespace dos::host {

std::u16string console_text(const CodePageTable& page, std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // Every code page's characters lie in the BMP: one unit each.
        text[i] = b < 0x80 ? char16_t{b} : static_cast<char16_t>(page.unicode[b - 0x80u]);
    }
    return text;
}

} // namespace dos::host
