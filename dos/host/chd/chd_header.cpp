/*
 * Reads and checks the fixed header at the start of a CHD file. read_header goes in stages, magic,
 * version, length and then sizes, and the first stage that fails sets the refusal. size_fault
 * settles the ranges that later divisions, the narrowing of the hunk count and the map reader
 * depend on. recognises_chd and read_sha1 look at the same bytes but leave the sizes unchecked.
 */
#include "dos/host/chd/chd_header.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>
#include <cstring>

namespace dos::host::chd {

namespace {

constexpr char magic[] = "MComprHD";
constexpr std::size_t magic_bytes = 8;
constexpr uint32_t version = 5;

// Rounds up without adding to logical first, which could wrap near the top of 64 bits: 10000 bytes
// in hunks of 4096 give 2 + 1 = 3. hunk must not be 0.
uint64_t hunks_for(uint64_t logical, uint32_t hunk) {
    return logical / hunk + (logical % hunk != 0 ? 1 : 0);
}

// The refusal of a header whose sizes cannot be used, or nullptr.
const char* size_fault(const Header& h, uint64_t file_size) {
    // This comes first because the tests below divide by hunk_bytes.
    if (h.hunk_bytes == 0 || h.hunk_bytes > largest_hunk) {
        return "the CHD hunk size is 0 or over 1 MiB";
    }
    if (h.unit_bytes == 0 || h.unit_bytes > h.hunk_bytes || h.hunk_bytes % h.unit_bytes != 0) {
        return "the CHD unit size does not divide its hunk size";
    }
    if (hunks_for(h.logical_bytes, h.hunk_bytes) > UINT32_MAX) {
        return "the CHD logical size is more than its hunks can hold";
    }
    // The map reader subtracts map_offset from the file size, which would wrap if the offset lay
    // past the end.
    if (h.map_offset < header_bytes || h.map_offset >= file_size) {
        return "the CHD map lies outside the file";
    }
    return nullptr;
}

} // namespace

bool Header::has_parent() const {
    return std::any_of(parent_sha1.begin(), parent_sha1.end(), [](uint8_t b) { return b != 0; });
}

bool recognises_chd(ImageReader& file) {
    std::array<uint8_t, magic_bytes> head{};
    return file.read(0, head.data(), head.size()) &&
           std::memcmp(head.data(), magic, magic_bytes) == 0;
}

std::optional<Header> read_header(ImageReader& file, std::string& why) {
    std::array<uint8_t, header_bytes> b{};
    // Sixteen bytes reach the version field, so a file shorter than 124 bytes can still be refused
    // by its version.
    if (!file.read(0, b.data(), 16) || std::memcmp(b.data(), magic, magic_bytes) != 0) {
        why = "no CHD header";
        return std::nullopt;
    }
    const uint32_t found = get_be32(b.data() + 12);
    if (found != version) {
        why = "CHD version " + std::to_string(found) + ": only version 5 is read";
        return std::nullopt;
    }
    if (get_be32(b.data() + 8) != header_bytes || !file.read(0, b.data(), b.size())) {
        why = "the CHD header is cut short or of the wrong length";
        return std::nullopt;
    }
    Header h;
    for (std::size_t i = 0; i < h.codecs.size(); ++i) {
        h.codecs[i] = get_be32(b.data() + 16 + 4 * i);
    }
    h.logical_bytes = get_be64(b.data() + 32);
    h.map_offset = get_be64(b.data() + 40);
    h.metadata_offset = get_be64(b.data() + 48);
    h.hunk_bytes = get_be32(b.data() + 56);
    h.unit_bytes = get_be32(b.data() + 60);
    std::copy_n(b.begin() + 84, 20, h.sha1.begin());
    std::copy_n(b.begin() + 104, 20, h.parent_sha1.begin());
    if (const char* fault = size_fault(h, file.size())) {
        why = fault;
        return std::nullopt;
    }
    // The cast loses nothing, as size_fault has refused counts over UINT32_MAX.
    h.hunk_count = static_cast<uint32_t>(hunks_for(h.logical_bytes, h.hunk_bytes));
    return h;
}

std::optional<Sha1> read_sha1(ImageReader& file) {
    std::array<uint8_t, header_bytes> b{};
    if (!file.read(0, b.data(), b.size()) || std::memcmp(b.data(), magic, magic_bytes) != 0 ||
        get_be32(b.data() + 12) != version) {
        return std::nullopt;
    }
    Sha1 sha1{};
    std::copy_n(b.begin() + 84, 20, sha1.begin());
    return sha1;
}

std::string sha1_text(const Sha1& sha1) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : sha1) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string tag_text(uint32_t tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>(tag >> shift);
        text += c >= ' ' && c <= '~' ? c : '?';
    }
    return text;
}

} // namespace dos::host::chd
