#include "dos/host/fat/long_name.h"

#include "dos/host/drives/directory_snapshot.h"

namespace dos::host {

namespace {

constexpr uint8_t last_part_flag = 0x40;
constexpr uint8_t part_number_mask = 0x1F;
constexpr int units_per_part = 13;
// Where the 13 code units lie in a long-name entry.
constexpr uint8_t unit_offsets[units_per_part] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr uint8_t most_parts = 20; // 255 characters

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

uint8_t short_name_checksum(const uint8_t* name11) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i) {
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name11[i]);
    }
    return sum;
}

void LongNameReader::take_part(const uint8_t* entry) {
    const uint8_t number = entry[0] & part_number_mask;
    if ((entry[0] & last_part_flag) != 0) {
        if (number == 0 || number > most_parts) {
            expected_ = 0;
            return;
        }
        count_ = number;
        checksum_ = entry[13];
    } else if (expected_ == 0 || number != expected_ || entry[13] != checksum_) {
        expected_ = 0;
        return;
    }
    for (int i = 0; i < units_per_part; ++i) {
        units_[(number - 1) * units_per_part + i] = get16(entry + unit_offsets[i]);
    }
    expected_ = static_cast<uint8_t>(number - 1);
    if (expected_ == 0) {
        expected_ = 0xFF; // complete: the short entry comes next
    }
}

std::string LongNameReader::name_for(const uint8_t* short_entry) {
    const bool complete = expected_ == 0xFF && short_name_checksum(short_entry) == checksum_;
    expected_ = 0;
    std::string name;
    if (!complete) {
        return name;
    }
    const int units = count_ * units_per_part;
    for (int i = 0; i < units && units_[i] != 0; ++i) {
        uint32_t c = units_[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && units_[i + 1] >= 0xDC00 &&
            units_[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units_[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(name, c);
    }
    return name;
}

} // namespace dos::host
