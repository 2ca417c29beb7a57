#include "dos/host/teledisk/td_sector.h"

#include "dos/host/drives/byte_order.h"

namespace dos::host::td {

namespace {

constexpr uint8_t largest_size_code = 6;
constexpr uint8_t unallocated = 0x10; // DOS had it in no cluster: not kept
constexpr uint8_t no_data = 0x20;     // the sector had no data field
constexpr uint8_t raw = 0;
constexpr uint8_t repeated_pair = 1;
constexpr uint8_t runs = 2;

// Encoding 1: entries of a 16-bit count and a 2-byte pattern repeated
// that many times, until the sector is whole.
bool decode_pairs(Cursor in, uint32_t size, std::vector<uint8_t>& out) {
    while (out.size() < size) {
        const uint8_t* entry = in.take(4);
        if (entry == nullptr || uint64_t{get_le16(entry)} * 2 > size - out.size()) {
            return false;
        }
        for (unsigned n = 0; n < get_le16(entry); ++n) {
            out.push_back(entry[2]);
            out.push_back(entry[3]);
        }
    }
    return true;
}

// Encoding 2: blocks of a length byte; 0, then a count and that many
// literal bytes; else a count and a fragment of twice the length in bytes,
// repeated that many times; until the sector is whole.
bool decode_runs(Cursor in, uint32_t size, std::vector<uint8_t>& out) {
    while (out.size() < size) {
        const uint8_t* head = in.take(2);
        if (head == nullptr) {
            return false;
        }
        if (head[0] == 0) {
            const uint8_t* literal = in.take(head[1]);
            if (literal == nullptr || head[1] > size - out.size()) {
                return false;
            }
            out.insert(out.end(), literal, literal + head[1]);
            continue;
        }
        const std::size_t fragment = std::size_t{2} * head[0];
        const uint8_t* pattern = in.take(fragment);
        if (pattern == nullptr || fragment * head[1] > size - out.size()) {
            return false;
        }
        for (unsigned n = 0; n < head[1]; ++n) {
            out.insert(out.end(), pattern, pattern + fragment);
        }
    }
    return true;
}

} // namespace

bool decode_sector(const uint8_t* block, std::size_t length, uint32_t size,
                   std::vector<uint8_t>& out) {
    out.clear();
    if (length == 0) {
        return false;
    }
    Cursor in{block + 1, length - 1};
    switch (block[0]) {
    case raw:
        if (in.left != size) {
            return false;
        }
        out.assign(in.at, in.at + size);
        return true;
    case repeated_pair:
        return decode_pairs(in, size, out);
    case runs:
        return decode_runs(in, size, out);
    default:
        return false;
    }
}

bool read_sector(Cursor& in, RecordedSector& sector, const char*& refusal) {
    const uint8_t* header = in.take(6);
    if (header == nullptr) {
        refusal = "the Teledisk image is cut short in a sector's header";
        return false;
    }
    if (header[3] > largest_size_code) {
        refusal = "a Teledisk sector whose size code is over 6 (8 KiB)";
        return false;
    }
    sector.number = header[2];
    sector.size = uint32_t{128} << header[3];
    const uint8_t flags = header[4];
    if ((flags & no_data) != 0) {
        return true;
    }
    if ((flags & unallocated) != 0) {
        sector.bytes.assign(sector.size, 0);
        return true;
    }
    const uint8_t* length = in.take(2);
    const uint8_t* block = length == nullptr ? nullptr : in.take(get_le16(length));
    if (block == nullptr) {
        refusal = "the Teledisk image is cut short in a sector's data";
        return false;
    }
    if (!decode_sector(block, get_le16(length), sector.size, sector.bytes)) {
        refusal = "a Teledisk sector's data does not decode to the sector";
        return false;
    }
    return true;
}

} // namespace dos::host::td
