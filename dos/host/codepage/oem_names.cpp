#include "dos/host/codepage/oem_names.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

namespace dos::host {

OemName oem_upper_name(std::string_view host_name, const CodePageTable& page, uint8_t* out,
                       bool* lost) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(host_name.data());
    const std::size_t n = host_name.size();
    OemName name{0, false};
    std::size_t i = 0;
    while (i < n) {
        int byte = bytes[i];
        std::size_t used = 1;
        if (byte >= 0x80) {
            const Utf8Char c = decode_utf8(bytes + i, n - i);
            byte = -1;
            if (c.status == Utf8Status::Complete) {
                used = c.length;
                byte = byte_of(page, c.code);
            }
        }
        const bool unheld = byte < 0;
        out[name.length] = unheld ? unheld_mark : upper_byte(page, static_cast<uint8_t>(byte));
        if (lost != nullptr) {
            lost[name.length] = unheld;
        }
        ++name.length;
        name.lossy = name.lossy || unheld;
        i += used;
    }
    return name;
}

} // namespace dos::host
