#include "dos/host/short_names.h"

#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
constexpr uint32_t last_tail = 999999; // "~999999" leaves one byte of the base

constexpr std::string_view refused_marks = "\"*+,/:;<=>?[\\]|";

bool ascii(uint8_t c) {
    return c < 0x80;
}

// A byte that a short name cannot hold and gets "_" for.
bool refused(uint8_t c) {
    return c < 0x20 || c == 0x7F ||
           refused_marks.find(static_cast<char>(c)) != std::string_view::npos;
}

uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

uint8_t at(std::string_view s, std::size_t i) {
    return static_cast<uint8_t>(s[i]);
}

// The bytes of the character that starts at s[i]: a whole UTF-8 sequence
// where one stands there, else the one byte.
std::size_t char_length(std::string_view s, std::size_t i) {
    const uint8_t lead = at(s, i);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
    }
    if (i + length > s.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(s, i + k) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// A valid 8+3 name once upper-cased: 1 to 8 characters, then optionally a
// "." and 1 to 3 more, all of them characters a short name holds as they are.
bool valid_short_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > base_length || extension.size() > extension_length) {
        return false;
    }
    if (dot != std::string_view::npos && extension.empty()) {
        return false;
    }
    for (std::string_view part : {base, extension}) {
        for (char ch : part) {
            const uint8_t c = static_cast<uint8_t>(ch);
            if (!ascii(c) || refused(c) || c == ' ' || c == '.') {
                return false;
            }
        }
    }
    return true;
}

// Puts the short-name form of part into out, at most limit bytes, leaving
// out blanks and periods; true when nothing was left out, changed or cut.
bool convert_part(std::string_view part, std::size_t limit, uint8_t* out, std::size_t& written) {
    bool kept = true;
    written = 0;
    for (std::size_t i = 0; i < part.size();) {
        const std::size_t length = char_length(part, i);
        const uint8_t c = at(part, i);
        if (c == ' ' || c == '.') {
            kept = false;
            ++i;
            continue;
        }
        uint8_t shown = upper(c);
        if (length > 1 || !ascii(c) || refused(c)) {
            shown = '_';
            kept = false;
        }
        if (written < limit) {
            out[written++] = shown;
        } else {
            kept = false;
        }
        i += length;
    }
    return kept;
}

// The 9 bytes that every tailed candidate of a basis is made from: the
// first 6 bytes of its name and its extension.
using TailKey = std::array<uint8_t, 9>;

TailKey tail_key(const uint8_t* basis) {
    TailKey key{};
    std::memcpy(key.data(), basis, 6);
    std::memcpy(key.data() + 6, basis + base_length, extension_length);
    return key;
}

// The basis with the tail "~tail", the name cut so that both fit 8 bytes.
void with_tail(const uint8_t* basis, uint32_t tail, uint8_t* out) {
    char digits[8];
    std::size_t count = 0;
    for (uint32_t rest = tail; rest != 0; rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    std::size_t kept = 0;
    while (kept < base_length && basis[kept] != ' ') {
        ++kept;
    }
    kept = std::min(kept, base_length - 1 - count);
    std::memset(out, ' ', base_length);
    std::memcpy(out, basis, kept);
    out[kept] = '~';
    for (std::size_t k = 0; k < count; ++k) {
        out[kept + 1 + k] = static_cast<uint8_t>(digits[count - 1 - k]);
    }
    std::memcpy(out + base_length, basis + base_length, extension_length);
}

uint32_t hash_bytes(const uint8_t* bytes, std::size_t length) {
    uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        h = (h ^ bytes[i]) * 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

std::size_t table_capacity(std::size_t expected) {
    return expected + expected / 2 + 16;
}

std::size_t bucket(uint32_t hash, std::size_t capacity) {
    return static_cast<std::size_t>((static_cast<uint64_t>(hash) * capacity) >> 32);
}

// The short names already given, as an open-addressed set of list indices.
class TakenNames {
  public:
    TakenNames(ShortNameList& names, std::size_t expected)
        : names_(names), slots_(table_capacity(expected), 0) {}

    // Gives candidate to entry index if no entry has it yet.
    bool claim(const uint8_t* candidate, std::size_t index) {
        std::size_t slot = bucket(hash_bytes(candidate, 11), slots_.size());
        while (slots_[slot] != 0) {
            if (std::memcmp(names_.name(slots_[slot] - 1), candidate, 11) == 0) {
                return false;
            }
            slot = slot + 1 == slots_.size() ? 0 : slot + 1;
        }
        slots_[slot] = static_cast<uint32_t>(index + 1);
        uint8_t* own = names_.name(index);
        if (own != candidate) {
            std::memcpy(own, candidate, 11);
        }
        return true;
    }

  private:
    ShortNameList& names_;
    std::vector<uint32_t> slots_; // index + 1, 0 for a free slot
};

// For each tail key, the lowest tail that may still be free. Names are only
// ever taken, never given back, so that tail only grows.
class NextTails {
  public:
    explicit NextTails(std::size_t expected) : slots_(table_capacity(expected)) {}

    uint32_t next(const TailKey& key) {
        const Slot& s = slots_[find(key)];
        return s.key[0] == 0 ? 1 : s.next[0] | s.next[1] << 8 | s.next[2] << 16;
    }
    void set(const TailKey& key, uint32_t tail) {
        Slot& s = slots_[find(key)];
        s.key = key;
        s.next[0] = static_cast<uint8_t>(tail);
        s.next[1] = static_cast<uint8_t>(tail >> 8);
        s.next[2] = static_cast<uint8_t>(tail >> 16);
    }

  private:
    struct Slot {
        TailKey key{}; // key[0] is 0 in a free slot: a name never starts so
        uint8_t next[3]{};
    };

    std::size_t find(const TailKey& key) const {
        std::size_t slot = bucket(hash_bytes(key.data(), key.size()), slots_.size());
        while (slots_[slot].key[0] != 0 && slots_[slot].key != key) {
            slot = slot + 1 == slots_.size() ? 0 : slot + 1;
        }
        return slot;
    }

    std::vector<Slot> slots_;
};

bool give_tail(ShortNameList& names, std::size_t i, TakenNames& taken, NextTails& tails) {
    const TailKey key = tail_key(names.name(i));
    uint8_t basis[11];
    std::memcpy(basis, names.name(i), 11);
    uint8_t candidate[11];
    for (uint32_t tail = tails.next(key); tail <= last_tail; ++tail) {
        with_tail(basis, tail, candidate);
        if (taken.claim(candidate, i)) {
            tails.set(key, tail + 1);
            return true;
        }
    }
    tails.set(key, last_tail + 1);
    return false;
}

} // namespace

bool device_name(const uint8_t* name11) {
    static constexpr std::string_view devices[] = {"CON     ", "PRN     ", "AUX     ", "NUL     ",
                                                   "COM1    ", "COM2    ", "COM3    ", "COM4    ",
                                                   "LPT1    ", "LPT2    ", "LPT3    "};
    const std::string_view base(reinterpret_cast<const char*>(name11), base_length);
    for (std::string_view device : devices) {
        if (base == device) {
            return true;
        }
    }
    return false;
}

NameStart make_basis(std::string_view host_name, uint8_t* basis) {
    if (host_name.empty() || host_name[0] == '.') {
        return NameStart::hidden;
    }
    std::memset(basis, ' ', 11);
    std::size_t written = 0;
    if (valid_short_name(host_name)) {
        const std::size_t dot = host_name.find('.');
        convert_part(host_name.substr(0, dot), base_length, basis, written);
        if (dot != std::string_view::npos) {
            convert_part(host_name.substr(dot + 1), extension_length, basis + base_length, written);
        }
        return device_name(basis) ? NameStart::tail : NameStart::valid;
    }

    // Blanks go wherever they are, then the periods in front; the extension
    // follows the last period, and the other periods go.
    const std::size_t first = host_name.find_first_not_of(". ");
    if (first == std::string_view::npos) {
        return NameStart::hidden;
    }
    bool kept = first == 0;
    const std::size_t dot = host_name.rfind('.');
    const bool has_extension = dot != std::string_view::npos && dot > first;
    const std::string_view base =
        host_name.substr(first, has_extension ? dot - first : host_name.npos);
    const std::string_view extension = has_extension
                                           ? host_name.substr(dot + 1)
                                           : std::string_view{}; // empty after a trailing "."
    kept = convert_part(base, base_length, basis, written) && kept;
    kept = convert_part(extension, extension_length, basis + base_length, written) && kept;
    if (!kept || device_name(basis)) {
        return NameStart::tail;
    }
    return NameStart::lossless;
}

void assign_short_names(ShortNameList& names) {
    const std::size_t count = names.size();
    TakenNames taken(names, count);
    std::size_t others = 0;
    for (std::size_t i = 0; i < count; ++i) {
        NameStart& start = names.start(i);
        if (start == NameStart::valid && !taken.claim(names.name(i), i)) {
            start = NameStart::tail;
        }
        if (start == NameStart::lossless || start == NameStart::tail) {
            ++others;
        }
    }
    if (others == 0) {
        return;
    }
    NextTails tails(others);
    for (std::size_t i = 0; i < count; ++i) {
        NameStart& start = names.start(i);
        if (start == NameStart::lossless && taken.claim(names.name(i), i)) {
            continue;
        }
        if ((start == NameStart::lossless || start == NameStart::tail) &&
            !give_tail(names, i, taken, tails)) {
            start = NameStart::none;
        }
    }
}

namespace {

class PlainNameList : public ShortNameList {
  public:
    explicit PlainNameList(std::size_t count) : names_(count), starts_(count) {}
    std::size_t size() const override { return names_.size(); }
    uint8_t* name(std::size_t i) override { return names_[i].data(); }
    NameStart& start(std::size_t i) override { return starts_[i]; }

  private:
    std::vector<std::array<uint8_t, 11>> names_;
    std::vector<NameStart> starts_;
};

std::string dotted(const uint8_t* name11) {
    std::string out;
    for (std::size_t i = 0; i < base_length && name11[i] != ' '; ++i) {
        out += static_cast<char>(name11[i]);
    }
    if (name11[base_length] != ' ') {
        out += '.';
        for (std::size_t i = base_length; i < 11 && name11[i] != ' '; ++i) {
            out += static_cast<char>(name11[i]);
        }
    }
    return out;
}

} // namespace

std::vector<std::string> short_names_of(const std::vector<std::string>& host_names) {
    PlainNameList list(host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        list.start(i) = make_basis(host_names[i], list.name(i));
    }
    assign_short_names(list);
    std::vector<std::string> out;
    out.reserve(host_names.size());
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        const NameStart start = list.start(i);
        out.push_back(
            start == NameStart::hidden || start == NameStart::none ? "" : dotted(list.name(i)));
    }
    return out;
}

} // namespace dos::host
