/*
 * Rebuilds a VFAT long name from its parts and converts it to UTF-8. take_part accepts the parts
 * in descending order and tracks the next number in expected_, where 0 means no run and FFh a
 * complete one. name_for then checks the run against the short entry and clears it, so a name is
 * given out once at most.
 */
#include "dos/host/fat/long_name.h"

#include "dos/host/codepage/utf8.h"
#include "dos/host/drives/byte_order.h"

namespace dos::host {

namespace {

constexpr uint8_t last_part_flag = 0x40;
constexpr uint8_t part_number_mask = 0x1F;
constexpr int units_per_part = 13;
// Where the 13 code units lie in a long-name entry.
constexpr uint8_t unit_offsets[units_per_part] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
constexpr uint8_t most_parts = 20; // 255 characters
constexpr uint32_t replacement_character = 0xFFFD;

} // namespace

uint8_t short_name_checksum(const uint8_t* name11) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i) {
        // Rotates the sum right by one bit and adds the next byte, modulo 256: 41h becomes A0h,
        // and adding 42h gives E2h.
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name11[i]);
    }
    return sum;
}

void LongNameReader::take_part(const uint8_t* entry) {
    const uint8_t number = entry[0] & part_number_mask;
    if ((entry[0] & last_part_flag) != 0) {
        // The limit of 20 parts keeps the index below within the 260 units.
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
        // Part 2 fills units 13 to 25, so the parts land in reading order though they arrive last
        // first.
        units_[(number - 1) * units_per_part + i] = get_le16(entry + unit_offsets[i]);
    }
    expected_ = static_cast<uint8_t>(number - 1);
    if (expected_ == 0) {
        // A masked part number is at most 31, so no further part can continue a complete run.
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
    // A name that fills its last part has no terminating 0, so the unit count ends it.
    for (int i = 0; i < units && units_[i] != 0; ++i) {
        uint32_t c = units_[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units && units_[i + 1] >= 0xDC00 &&
            units_[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83Dh and DE00h give 1F600h.
            c = 0x10000 + ((c - 0xD800) << 10) + (units_[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = replacement_character; // half a pair: no UTF-8 text holds it
        }
        uint8_t bytes[4];
        name.append(reinterpret_cast<const char*>(bytes), encode_utf8(c, bytes));
    }
    return name;
}

} // namespace dos::host
