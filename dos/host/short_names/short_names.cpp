#include "dos/host/short_names/short_names.h"

#include "dos/host/short_names/tail_numbers.h"
#include "dos/host/short_names/zeroed_pages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace dos::host {

namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
constexpr uint32_t last_tail = 999999; // "~999999" leaves one byte of the base

// How a byte of a host name fares in a short name.
enum class CharClass : uint8_t {
    kept,    // as it is (letters upper-cased)
    refused, // becomes "_"
    blank,   // dropped
    period,  // a separator, else dropped
    high,    // starts a non-ASCII character, which becomes "_"
};

constexpr std::array<CharClass, 256> char_classes = [] {
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        classes[c] = c < 0x20 || c == 0x7F ? CharClass::refused
                     : c >= 0x80           ? CharClass::high
                                           : CharClass::kept;
    }
    for (char c : std::string_view("\"*+,/:;<=>?[\\]|")) {
        classes[static_cast<uint8_t>(c)] = CharClass::refused;
    }
    classes[' '] = CharClass::blank;
    classes['.'] = CharClass::period;
    return classes;
}();

CharClass class_of(uint8_t c) {
    return char_classes[c];
}

constexpr uint8_t upper(uint8_t c) {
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

// Letters a host name holds, and a "~", as bits.
constexpr unsigned lower_letters = 1;
constexpr unsigned upper_letters = 2;
constexpr unsigned tilde = 4;
// A byte a short name does not hold as it is, and a period.
constexpr unsigned refused_mark = 8;
constexpr unsigned period_mark = 16;

// What a byte is in a name: the byte a short name holds for it (a letter
// upper-cased), and its marks.
struct NameByte {
    uint8_t as_kept;
    uint8_t marks;
};

constexpr std::array<NameByte, 256> name_bytes = [] {
    std::array<NameByte, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        unsigned marks = 0;
        switch (char_classes[byte]) {
        case CharClass::kept:
            marks = byte >= 'a' && byte <= 'z'   ? lower_letters
                    : byte >= 'A' && byte <= 'Z' ? upper_letters
                    : byte == '~'                ? tilde
                                                 : 0;
            break;
        case CharClass::period:
            marks = period_mark;
            break;
        default:
            marks = refused_mark;
            break;
        }
        bytes[byte] = {upper(byte), static_cast<uint8_t>(marks)};
    }
    return bytes;
}();

// A valid 8+3 name once upper-cased (1 to 8 characters, then optionally a
// "." and 1 to 3 more, all of them characters a short name holds as they
// are) into basis, which comes in blank, with the letters it holds; false
// for any other name, leaving basis blank.
bool take_valid_name(std::string_view name, uint8_t* basis, unsigned& letters) {
    constexpr std::size_t longest_valid = base_length + 1 + extension_length; // "NAMEFILE.EXT"
    const std::size_t length = name.size();
    if (length == 0 || length > longest_valid) {
        return false;
    }
    // The shape first: a name of 1 to 8 bytes, then perhaps a period and an
    // extension of 1 to 3.
    std::size_t dot = 0;
    while (dot < length && name[dot] != '.') {
        ++dot;
    }
    const std::size_t extension = dot == length ? 0 : length - dot - 1;
    if (dot == 0 || dot > base_length || (dot < length && extension == 0) ||
        extension > extension_length) {
        return false;
    }
    // Then the bytes, each looked up once and put in place; any byte a short
    // name does not hold as it is, or a second period, spoils the name.
    unsigned seen = 0;
    for (std::size_t k = 0; k < dot; ++k) {
        const NameByte b = name_bytes[at(name, k)];
        basis[k] = b.as_kept;
        seen |= b.marks;
    }
    for (std::size_t k = 0; k < extension; ++k) {
        const NameByte b = name_bytes[at(name, dot + 1 + k)];
        basis[base_length + k] = b.as_kept;
        seen |= b.marks;
    }
    if ((seen & (refused_mark | period_mark)) != 0) {
        std::memset(basis, ' ', 11);
        return false;
    }
    letters = seen & (lower_letters | upper_letters | tilde);
    return true;
}

// Puts the short-name form of part into out, which holds limit blanks, at
// most limit bytes, leaving out blanks and periods; true when nothing was
// left out, changed or cut.
[[gnu::always_inline]] inline bool convert_part(std::string_view part, std::size_t limit,
                                                uint8_t* out) {
    // Most parts hold only bytes that are kept as they are or upper-cased:
    // one pass that looks at nothing but the table.
    const std::size_t fitting = std::min(part.size(), limit);
    uint8_t marks = 0;
    for (std::size_t k = 0; k < fitting; ++k) {
        const NameByte b = name_bytes[at(part, k)];
        marks |= b.marks;
        out[k] = b.as_kept;
    }
    if ((marks & (refused_mark | period_mark)) == 0) {
        return fitting == part.size();
    }
    // Bytes that go leave blanks at the end: out is blank again for the
    // byte-by-byte pass.
    std::memset(out, ' ', fitting);
    bool kept = true;
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < part.size() && written < limit) {
        const uint8_t c = at(part, i);
        const NameByte b = name_bytes[c];
        if ((b.marks & (refused_mark | period_mark)) == 0) {
            out[written++] = b.as_kept;
            ++i;
            continue;
        }
        switch (class_of(c)) {
        case CharClass::kept:
            out[written++] = upper(c);
            ++i;
            break;
        case CharClass::blank:
        case CharClass::period:
            kept = false;
            ++i;
            break;
        case CharClass::high:
            out[written++] = '_';
            kept = false;
            i += char_length(part, i);
            break;
        case CharClass::refused:
            out[written++] = '_';
            kept = false;
            ++i;
            break;
        }
    }
    // Whatever is left once the part is full is lost.
    return kept && i == part.size();
}

// An 11-byte name held as two words: byte k of the name is bits 8k to
// 8k+7 of low (k below 8) or of high (k from 8 on, shifted down by 64).
struct Name11 {
    uint64_t low;
    uint32_t high;

    bool operator==(const Name11&) const = default;
};

Name11 load_name(const uint8_t* p) {
    uint64_t low = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&low, p, sizeof low);
    } else {
        for (std::size_t k = 0; k < base_length; ++k) {
            low |= static_cast<uint64_t>(p[k]) << (8 * k);
        }
    }
    const uint32_t high =
        p[8] | static_cast<uint32_t>(p[9]) << 8 | static_cast<uint32_t>(p[10]) << 16;
    return {low, high};
}

void store_name(uint8_t* p, Name11 name) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &name.low, sizeof name.low);
    } else {
        for (std::size_t k = 0; k < base_length; ++k) {
            p[k] = static_cast<uint8_t>(name.low >> (8 * k));
        }
    }
    p[8] = static_cast<uint8_t>(name.high);
    p[9] = static_cast<uint8_t>(name.high >> 8);
    p[10] = static_cast<uint8_t>(name.high >> 16);
}

// The low count bytes of a word.
constexpr uint64_t first_bytes(std::size_t count) {
    return count >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * count)) - 1;
}

constexpr uint64_t eight_blanks = 0x2020202020202020;

// "00" to "99" as the two bytes of a word, the tens first.
constexpr std::array<uint16_t, 100> digit_pairs = [] {
    std::array<uint16_t, 100> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[n] = static_cast<uint16_t>(('0' + n / 10) | ('0' + n % 10) << 8);
    }
    return pairs;
}();

// The number of decimal digits of a tail.
constexpr std::size_t digit_count(uint32_t tail) {
    return 1 + static_cast<std::size_t>(tail >= 10) + static_cast<std::size_t>(tail >= 100) +
           static_cast<std::size_t>(tail >= 1000) + static_cast<std::size_t>(tail >= 10000) +
           static_cast<std::size_t>(tail >= 100000);
}

// How many bytes of the basis's name stand before a tail of count digits:
// the name up to its first blank, and no further than leaves room for the
// tail.
std::size_t kept_before_tail(Name11 basis, std::size_t count) {
    const std::size_t room = base_length - 1 - count;
    std::size_t kept = 0;
    while (kept < room && static_cast<uint8_t>(basis.low >> (8 * kept)) != ' ') {
        ++kept;
    }
    return kept;
}

// The basis with the tail "~tail" (at most last_tail) after its first kept
// bytes.
Name11 with_tail(Name11 basis, uint32_t tail, std::size_t kept) {
    const std::size_t count = digit_count(tail);
    // All six digits, leading zeros and all, two at a time; then only the
    // last count of them, with "~" before them.
    const uint64_t six_digits = digit_pairs[tail / 10000] |
                                static_cast<uint64_t>(digit_pairs[tail / 100 % 100]) << 16 |
                                static_cast<uint64_t>(digit_pairs[tail % 100]) << 32;
    const uint64_t mark = (six_digits >> (8 * (6 - count))) << 8 | '~';
    const std::size_t end = kept + 1 + count;
    const uint64_t low =
        (basis.low & first_bytes(kept)) | mark << (8 * kept) | (eight_blanks & ~first_bytes(end));
    return {low, basis.high};
}

uint32_t hash_words(uint64_t low, uint64_t high) {
    uint64_t h = (low ^ 0x9E3779B97F4A7C15u) * 0xBF58476D1CE4E5B9u;
    h = (h ^ (h >> 31) ^ high) * 0x94D049BB133111EBu;
    return static_cast<uint32_t>(h >> 32);
}

uint32_t hash_name(Name11 name) {
    return hash_words(name.low, name.high);
}

std::size_t table_capacity(std::size_t expected) {
    return expected + expected / 2 + 16;
}

std::size_t bucket(uint32_t hash, std::size_t capacity) {
    return static_cast<std::size_t>((static_cast<uint64_t>(hash) * capacity) >> 32);
}

// The short names already given, as an open-addressed set of list indices,
// each with its name's hash so that most probes need not look at the name.
// It grows, with no look at the names, once it is two thirds full.
class TakenNames {
  public:
    TakenNames(const ShortNameList& names, std::size_t expected)
        : names_(names), slots_(std::make_unique<ZeroedArray<Slot>>(table_capacity(expected))) {}

    // Gives candidate to entry index if no entry has it yet.
    bool claim(Name11 candidate, std::size_t index) {
        return claim(candidate, hash_name(candidate), index);
    }
    bool claim(Name11 candidate, uint32_t hash, std::size_t index) {
        const ZeroedArray<Slot>& slots = *slots_;
        std::size_t slot = bucket(hash, slots.size());
        while (slots[slot].index != 0) {
            if (slots[slot].hash == hash &&
                load_name(names_.name(slots[slot].index - 1)) == candidate) {
                return false;
            }
            slot = slot + 1 == slots.size() ? 0 : slot + 1;
        }
        (*slots_)[slot] = {static_cast<uint32_t>(index + 1), hash};
        store_name(names_.name(index), candidate);
        if (++used_ * 3 > slots.size() * 2) {
            grow();
        }
        return true;
    }

    // Asks for the slot of a name with this hash to be fetched into the
    // cache, so that a claim a little later does not wait for memory.
    void prefetch(uint32_t hash) const {
        __builtin_prefetch(&(*slots_)[bucket(hash, slots_->size())]);
    }

  private:
    struct Slot {
        uint32_t index = 0; // index + 1, 0 for a free slot
        uint32_t hash = 0;
    };

    void grow() {
        auto bigger = std::make_unique<ZeroedArray<Slot>>(slots_->size() * 2);
        for (std::size_t k = 0; k < slots_->size(); ++k) {
            const Slot s = (*slots_)[k];
            if (s.index != 0) {
                std::size_t slot = bucket(s.hash, bigger->size());
                while ((*bigger)[slot].index != 0) {
                    slot = slot + 1 == bigger->size() ? 0 : slot + 1;
                }
                (*bigger)[slot] = s;
            }
        }
        slots_ = std::move(bigger);
    }

    const ShortNameList& names_;
    std::unique_ptr<ZeroedArray<Slot>> slots_;
    std::size_t used_ = 0;
};

// The stem and number of a name of the form "<stem>~<number>": the last "~"
// of the name part, 1 to 6 digits after it (the first not 0), blanks after
// them, and no blank before. Every tailed candidate has this form, and no
// two names of it are the same unless stem and number are.
bool tail_parts(Name11 name, TailStem& stem, uint32_t& number) {
    const auto byte = [&name](std::size_t k) { return static_cast<uint8_t>(name.low >> (8 * k)); };
    std::size_t end = base_length; // one past the last byte that is not blank
    while (end > 0 && byte(end - 1) == ' ') {
        --end;
    }
    std::size_t tilde_at = end;
    while (tilde_at > 0 && byte(tilde_at - 1) >= '0' && byte(tilde_at - 1) <= '9') {
        --tilde_at;
    }
    const std::size_t digits = end - tilde_at;
    if (digits == 0 || digits > 6 || tilde_at == 0 || byte(tilde_at - 1) != '~' ||
        byte(tilde_at) == '0') {
        return false;
    }
    --tilde_at;
    uint32_t value = 0;
    for (std::size_t k = tilde_at + 1; k < end; ++k) {
        value = value * 10 + (byte(k) - '0');
    }
    for (std::size_t k = 0; k < tilde_at; ++k) {
        if (byte(k) == ' ') {
            return false;
        }
    }
    stem = {name.low & first_bytes(tilde_at), name.high};
    number = value;
    return true;
}

// Every short name given so far: names with a numeric tail by stem and
// number, the others in the hash set. Which of the two holds a name
// depends on its bytes alone, so each name is looked for in one place.
class Taken {
  public:
    Taken(const ShortNameList& names, std::size_t expected)
        : names_(names), plain_(names, expected) {}

    // Gives name to entry index if no entry has it yet; hash is its hash.
    bool claim(Name11 name, uint32_t hash, std::size_t index) {
        TailStem stem{};
        uint32_t number = 0;
        if (tail_parts(name, stem, number)) {
            return claim_tailed(name, stem, number, index);
        }
        return plain_.claim(name, hash, index);
    }
    bool claim(Name11 name, std::size_t index) { return claim(name, hash_name(name), index); }

    // The same for a tailed candidate whose stem and number are known.
    bool claim_tailed(Name11 name, TailStem stem, uint32_t number, std::size_t index) {
        if (!tails_.claim(stem, number)) {
            return false;
        }
        store_name(names_.name(index), name);
        return true;
    }

    void prefetch(uint32_t hash) const { plain_.prefetch(hash); }

  private:
    const ShortNameList& names_;
    TakenNames plain_;
    TailNumbers tails_;
};

// What every tailed candidate of a basis is made from: the first 6 bytes of
// its name and its 3 extension bytes, as bytes 0 to 8 of the two words.
struct TailKey {
    uint64_t low;
    uint8_t high;

    bool operator==(const TailKey&) const = default;
};

TailKey tail_key(Name11 basis) {
    return {(basis.low & first_bytes(6)) | static_cast<uint64_t>(basis.high) << 48,
            static_cast<uint8_t>(basis.high >> 16)};
}

// A tail key and the lowest tail that may still be free for it, in 12
// bytes: the key's low word, then its last byte and the tail above it.
struct TailSlot {
    uint32_t words[3]{}; // all 0 in a free slot: a name never starts with 0

    bool free() const { return (words[0] & 0xFF) == 0; }
    TailKey key() const {
        return {words[0] | static_cast<uint64_t>(words[1]) << 32, static_cast<uint8_t>(words[2])};
    }
    void set_key(TailKey key) {
        words[0] = static_cast<uint32_t>(key.low);
        words[1] = static_cast<uint32_t>(key.low >> 32);
        words[2] = (words[2] & ~uint32_t{0xFF}) | key.high;
    }
    uint32_t next_tail() const { return words[2] >> 8; }
    void set_next_tail(uint32_t tail) { words[2] = (words[2] & 0xFF) | tail << 8; }
};
static_assert(last_tail + 1 < (uint32_t{1} << 24));

// The tail slots of every key met so far. Names are only ever taken, never
// given back, so a key's lowest free tail only grows. The table grows with
// the keys met, which are often far fewer than the names.
class NextTails {
  public:
    // The key's slot, made (with tail 1) if it has none yet.
    TailSlot& slot(TailKey key) {
        // Names of one basis often come one after another.
        if (last_ != nullptr && last_->key() == key) {
            return *last_;
        }
        TailSlot* s = find(key);
        if (s->free()) {
            if ((used_ + 1) * 3 > slots_.size() * 2) {
                grow();
                s = find(key);
            }
            ++used_;
            s->set_key(key);
            s->set_next_tail(1);
        }
        last_ = s;
        return *s;
    }

  private:
    TailSlot* find(TailKey key) {
        std::size_t i = bucket(hash_words(key.low, key.high), slots_.size());
        while (!slots_[i].free() && !(slots_[i].key() == key)) {
            i = i + 1 == slots_.size() ? 0 : i + 1;
        }
        return &slots_[i];
    }

    void grow() {
        last_ = nullptr;
        std::vector<TailSlot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const TailSlot& s : old) {
            if (!s.free()) {
                *find(s.key()) = s;
            }
        }
    }

    std::vector<TailSlot> slots_ = std::vector<TailSlot>(64);
    std::size_t used_ = 0;
    TailSlot* last_ = nullptr; // the slot last asked for, until the table grows
};

bool give_tail(const ShortNameList& names, std::size_t i, Taken& taken, NextTails& tails) {
    const Name11 basis = load_name(names.name(i));
    TailSlot& next = tails.slot(tail_key(basis));
    for (uint32_t tail = next.next_tail(); tail <= last_tail; ++tail) {
        const std::size_t kept = kept_before_tail(basis, digit_count(tail));
        const TailStem stem{basis.low & first_bytes(kept), basis.high};
        if (taken.claim_tailed(with_tail(basis, tail, kept), stem, tail, i)) {
            next.set_next_tail(tail + 1);
            return true;
        }
    }
    next.set_next_tail(last_tail + 1);
    return false;
}

} // namespace

bool device_name(const uint8_t* name11) {
    // Every device name is 3 or 4 bytes long.
    for (std::size_t i = 4; i < base_length; ++i) {
        if (name11[i] != ' ') {
            return false;
        }
    }
    static constexpr std::string_view devices[] = {"CON ", "PRN ", "AUX ", "NUL ", "COM1", "COM2",
                                                   "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    const std::string_view start(reinterpret_cast<const char*>(name11), 4);
    for (std::string_view device : devices) {
        if (start == device) {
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
    unsigned letters = 0;
    if (take_valid_name(host_name, basis, letters)) {
        if (device_name(basis)) {
            return NameStart::tail;
        }
        if ((letters & tilde) != 0) {
            return NameStart::valid_tilde;
        }
        static constexpr NameStart by_letters[] = {NameStart::valid, NameStart::valid_lower,
                                                   NameStart::valid_upper, NameStart::valid_mixed};
        return by_letters[letters];
    }
    // Blanks go wherever they are, then the periods in front; the extension
    // follows the last period, and the other periods go.
    std::size_t first = 0;
    while (first < host_name.size() && (host_name[first] == '.' || host_name[first] == ' ')) {
        ++first;
    }
    if (first == host_name.size()) {
        // Nothing is left of a name of blanks and periods: it still needs a
        // name of its own.
        basis[0] = '_';
        return NameStart::tail;
    }
    bool kept = first == 0;
    // Just past the last period, or first where there is none after it.
    std::size_t after_dot = host_name.size();
    while (after_dot > first && host_name[after_dot - 1] != '.') {
        --after_dot;
    }
    const bool has_extension = after_dot > first;
    const std::string_view base =
        host_name.substr(first, has_extension ? after_dot - 1 - first : std::string_view::npos);
    // Empty after a trailing ".", which goes without loss.
    const std::string_view extension =
        has_extension ? host_name.substr(after_dot) : std::string_view{};
    kept = convert_part(base, base_length, basis) && kept;
    kept = convert_part(extension, extension_length, basis + base_length) && kept;
    if (!kept || device_name(basis)) {
        return NameStart::tail;
    }
    return NameStart::lossless;
}

void assign_short_names(const ShortNameList& names) {
    const std::size_t count = names.count;
    std::array<std::size_t, static_cast<std::size_t>(NameStart::none) + 1> kinds{};
    for (std::size_t i = 0; i < count; ++i) {
        ++kinds[static_cast<std::size_t>(names.start(i))];
    }
    const auto of_kind = [&kinds](NameStart start) {
        return kinds[static_cast<std::size_t>(start)];
    };
    const std::size_t others = of_kind(NameStart::lossless) + of_kind(NameStart::tail);
    // Two valid names clash only when one holds a letter in lower case that
    // the other holds in upper case. A name made in the second pass holds a
    // "~" unless it is a lossless basis, so only those can clash with a
    // valid name that holds none.
    const bool valid_clash =
        of_kind(NameStart::valid_mixed) > 0 || of_kind(NameStart::valid_tilde) > 0 ||
        (of_kind(NameStart::valid_lower) > 0 && of_kind(NameStart::valid_upper) > 0);
    const bool valid_taken = valid_clash || of_kind(NameStart::lossless) > 0;
    if (!valid_taken && others == 0) {
        return;
    }
    // Only valid and lossless names go to the hash set; tails keep to their
    // stems.
    const std::size_t plain = of_kind(NameStart::valid) + of_kind(NameStart::valid_lower) +
                              of_kind(NameStart::valid_upper) + of_kind(NameStart::valid_mixed) +
                              of_kind(NameStart::valid_tilde) + of_kind(NameStart::lossless);
    Taken taken(names, valid_taken ? plain : 0);

    if (valid_taken) {
        // The valid names, in order, each claim a little after its slot was
        // asked for.
        constexpr std::size_t ahead = 16;
        std::array<uint32_t, ahead> hashes{};
        const auto look_ahead = [&](std::size_t j) {
            if (j < count && valid_name(names.start(j))) {
                hashes[j % ahead] = hash_name(load_name(names.name(j)));
                taken.prefetch(hashes[j % ahead]);
            }
        };
        for (std::size_t j = 0; j < ahead; ++j) {
            look_ahead(j);
        }
        for (std::size_t i = 0; i < count; ++i) {
            NameStart& start = names.start(i);
            if (valid_name(start) && !taken.claim(load_name(names.name(i)), hashes[i % ahead], i)) {
                start = NameStart::tail;
            }
            // Only now: name i + ahead takes the hash slot of name i.
            look_ahead(i + ahead);
        }
    }
    if (others == 0 && !valid_clash) {
        return;
    }
    NextTails tails;
    for (std::size_t i = 0; i < count; ++i) {
        NameStart& start = names.start(i);
        if (start == NameStart::lossless && taken.claim(load_name(names.name(i)), i)) {
            continue;
        }
        if ((start == NameStart::lossless || start == NameStart::tail) &&
            !give_tail(names, i, taken, tails)) {
            start = NameStart::none;
        }
    }
}

namespace {

// Room for an 11-byte name, kept whole in a vector.
using PlainName = std::array<uint8_t, 11>;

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
    const std::size_t count = host_names.size();
    std::vector<PlainName> names(count);
    std::vector<NameStart> starts(count);
    uint8_t* const block = names.empty() ? nullptr : names.front().data();
    static_assert(sizeof(PlainName) == 11);
    const ShortNameList list{count, starts.data(), &block, 63, sizeof(PlainName)};
    for (std::size_t i = 0; i < count; ++i) {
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
