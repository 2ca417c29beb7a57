// The short names of one directory: the valid 8+3 names first, then each
// other name its basis, or the basis with the lowest free numeric tail.
#include "dos/host/short_names/short_names.h"

#include "dos/host/short_names/hash_table.h"
#include "dos/host/short_names/lone_stems.h"
#include "dos/host/short_names/tail_names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host {

namespace {

using namespace tail_names;

// The tail of so many digits after the "~" at kept counted up by one;
// false, the digits then all 0, where they were all 9.
bool count_up(Name& name, std::size_t kept, std::size_t digits) {
    for (std::size_t k = kept + digits; k > kept && k < base_length; --k) {
        if (name[k] != '9') {
            ++name[k];
            return true;
        }
        name[k] = '0';
    }
    return false;
}

// Every tailed name of one stem and number of digits: the kept bytes of
// the name (at most 6, the rest 0), the number of digits, the extension.
// One key in the stem table stands for every basis that cuts to this stem,
// and the number of digits tells the stems "AB~nn" and "AB~nnn" apart. A
// count of 7 stands for the names past the last tail.
constexpr std::size_t most_kept = base_length - 2;
using StemKey = std::array<uint8_t, most_kept + 1 + 3>;

StemKey stem_key(const Name& basis, std::size_t kept, std::size_t digits) {
    // Its first eight bytes made in one word, for the reason with_tail
    // gives: the key is hashed and compared word by word.
    uint64_t head = 0;
    std::memcpy(&head, basis.data(), sizeof head);
    head = (head & kept_masks[kept]) | uint64_t{digits} << byte_shift(most_kept) |
           uint64_t{basis[base_length]} << byte_shift(most_kept + 1);
    StemKey key;
    std::memcpy(key.data(), &head, sizeof head);
    std::memcpy(&key[sizeof head], &basis[base_length + 1], 2);
    return key;
}

// The stem that every basis with this one-digit stem meets first.
StemKey one_digit_key(const Name& basis) {
    return stem_key(basis, kept_before_tail(basis, 1), 1);
}

// A stem's lowest tail that may still be free, at most 1,000,000, in three
// bytes: with its 10-byte key a slot of the stem table takes 13 bytes, and
// a directory of names that each need a tail has as many stems as names.
class NextTail {
  public:
    NextTail() = default;
    explicit NextTail(uint32_t tail) { set(tail); }
    uint32_t get() const {
        return bytes_[0] | static_cast<uint32_t>(bytes_[1]) << 8 |
               static_cast<uint32_t>(bytes_[2]) << 16;
    }
    void set(uint32_t tail) {
        bytes_ = {static_cast<uint8_t>(tail), static_cast<uint8_t>(tail >> 8),
                  static_cast<uint8_t>(tail >> 16)};
    }

  private:
    std::array<uint8_t, 3> bytes_{};
};
static_assert(last_tail(most_digits) + 1 < (uint32_t{1} << 24));

// Hands out the lowest free tailed name of a basis. For each stem it keeps
// the lowest number that may still be free: names are only ever taken, so
// that number only grows, and each number a stem passes over is passed
// over once in the whole directory, whichever basis reached the stem.
//
// The stems of a basis for more digits are the first bytes of its stem for
// one digit, so every basis with that stem meets the same stems after it:
// the key of its one-digit stem keeps the lowest tail that may be free for
// all of them, and a basis goes straight to the stem of that many digits.
//
// Where no name but a tailed one can be taken (no valid name can be the
// same as another, and no basis is kept as it is), a stem's next number
// is free by construction, and no set of the names taken is kept.
class Tails {
  public:
    // Room for the stems of so many tailed names. A name that finds its
    // one-digit stem new takes its tail there, unless names taken before
    // hold all of its tails; one that goes on to a stem of more digits
    // found its one-digit stem made before. So each name makes one stem at
    // most, and only where taken names fill whole stems (or a stem runs
    // past its last tail) does the table outgrow that. Names that share
    // stems make far fewer: the table starts with room for a sixteenth of
    // the names, which leaves a table touched all over by few stems small,
    // and grows to the full count at once when more come.
    // Names whose one-digit stem is their own (give_alone) need no room.
    Tails(HashTable<Name>* taken, std::size_t tailed)
        : taken_(taken), stems_(tailed / 16, tailed) {}

    // Asks for the place of basis's one-digit stem, which give(basis) will
    // look up soon; once for a run of names of one basis, which give finds
    // with the last basis.
    void expect(const Name& basis) {
        if (!same_key(basis, expected_)) {
            expected_ = basis;
            stems_.prefetch(one_digit_key(basis));
        }
    }

    // The lowest free tailed name of basis into out, now taken; false when
    // none is left.
    bool give(const Name& basis, uint8_t* out) {
        // The stems found last stay where they are until the table grows.
        if (!same_key(basis, last_.basis) || stems_.capacity() != last_.capacity) {
            last_ = {basis, one_digit_stem(basis), 1, nullptr, stems_.capacity()};
            last_.at = last_.first;
        }
        for (std::size_t digits = digit_count(last_.first->get()); digits <= most_digits;
             ++digits) {
            if (digits != last_.digits) {
                const std::size_t kept = kept_before_tail(basis, digits);
                last_.at = stem(stem_key(basis, kept, digits), first_tail(digits));
                last_.digits = digits;
                if (stems_.capacity() != last_.capacity) {
                    last_.first = one_digit_stem(basis);
                    last_.capacity = stems_.capacity();
                    last_.counted = nullptr;
                }
            }
            if (give_from(basis, digits, *last_.first, *last_.at, out)) {
                return true;
            }
        }
        return give_past_last_tail(basis, out);
    }

    // The same for a basis whose one-digit stem no other name meets: its
    // tails from 1 without the table. Only where names taken hold all nine
    // does the stem go into the table, as far as they reached, for the
    // stems of more digits.
    bool give_alone(const Name& basis, uint8_t* out) {
        NextTail first(1);
        if (give_from(basis, 1, first, first, out)) {
            return true;
        }
        stem(one_digit_key(basis), first.get());
        return give(basis, out);
    }

    std::size_t tried() const { return tried_; }

  private:
    // The stem's lowest free number, which starts as first; where it lies
    // until the table grows.
    NextTail* stem(const StemKey& key, uint32_t first) {
        return stems_.insert(key, NextTail(first)).first;
    }
    NextTail* one_digit_stem(const Name& basis) { return stem(one_digit_key(basis), 1); }

    // The lowest free name of the basis's stem with so many digits (at),
    // from the lowest tail its one-digit stem (first, which may be at) may
    // have free; that lowest tail comes back past the name, or past the
    // stem's last.
    bool give_from(const Name& basis, std::size_t digits, NextTail& first, NextTail& at,
                   uint8_t* out) {
        const std::size_t kept = kept_before_tail(basis, digits);
        uint32_t next = std::max(at.get(), first.get());
        bool given = false;
        for (; !given && next <= last_tail(digits); ++next) {
            const Name& name = tailed_name(basis, kept, next);
            ++tried_;
            if (taken_ == nullptr || taken_->insert(name).second) {
                store(name, out);
                given = true;
            }
        }
        at.set(next);
        first.set(next);
        return given;
    }

    // The basis with "~number" after its first kept bytes. The names of one
    // basis mostly take their tails one after another: where the name made
    // last is that of the number before, its digits are counted up.
    const Name& tailed_name(const Name& basis, std::size_t kept, uint32_t number) {
        const bool follows = number == made_.number + 1 && kept == made_.kept &&
                             same_key(basis, made_.basis) &&
                             count_up(made_.name, kept, digit_count(made_.number));
        if (!follows) {
            // Field by field: a whole Made built and then copied is read in
            // wider pieces than it was written in, and waits for the writes.
            made_.name = with_tail(basis, kept, number);
            made_.basis = basis;
            made_.kept = kept;
        }
        made_.number = number;
        return made_.name;
    }

    // Past "X~999999": the names X00000~1 to X00000~9, X00001~1 and so on,
    // five characters counting in base 36 after the stem's one character.
    // The count each stem has reached is kept under its own key, in a table
    // of its own.
    bool give_past_last_tail(const Name& basis, uint8_t* out) {
        static constexpr std::string_view base36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        constexpr std::size_t places = 5;
        constexpr uint32_t counts = 36 * 36 * 36 * 36 * 36;
        if (last_.past == nullptr || past_.capacity() != last_.past_capacity) {
            last_.past = past_.insert(stem_key(basis, 1, most_digits + 1), 0).first;
            last_.past_capacity = past_.capacity();
            last_.counted = nullptr;
        }
        uint32_t& past = *last_.past;
        bool given = false;
        while (!given && past < counts) {
            Name counted = basis;
            uint32_t rest = past;
            for (std::size_t k = places; k >= 1; --k, rest /= 36) {
                counted[k] = static_cast<uint8_t>(base36[rest % 36]);
            }
            // The names of one count come one after another too.
            if (last_.counted == nullptr || last_.counted_at != past) {
                last_.counted = one_digit_stem(counted);
                last_.counted_at = past;
            }
            given = give_from(counted, 1, *last_.counted, *last_.counted, out);
            // A count that just gave a name may have more: the next one
            // starts there.
            if (!given) {
                ++past;
            }
        }
        return given;
    }

    // The last basis given a name, its one-digit stem, and the stem it got
    // it from, with the table's size they were found in: names of one basis
    // often come one after another, and the next one then starts where the
    // last stopped (the README's performance section has the gain).
    struct Last {
        Name basis{};
        NextTail* first = nullptr;
        std::size_t digits = 0;
        NextTail* at = nullptr;
        std::size_t capacity = 0;
        // Past the last tail: the stem's count, and the one-digit stem of
        // the count reached.
        uint32_t* past = nullptr;
        std::size_t past_capacity = 0;
        NextTail* counted = nullptr;
        uint32_t counted_at = 0;
    };

    // The tailed name made last, of basis's first kept bytes and number.
    struct Made {
        Name name{};
        Name basis{};
        std::size_t kept = 0;
        uint32_t number = 0;
    };

    HashTable<Name>* taken_;
    Made made_;
    Name expected_{};
    Last last_;
    HashTable<StemKey, NextTail> stems_;
    HashTable<StemKey, uint32_t> past_; // each one-character stem's count past its last tail
    std::size_t tried_ = 0;
};

struct Census {
    std::size_t valid = 0;    // valid names of every kind
    bool valid_clash = false; // some two valid names may be the same
    std::size_t lossless = 0;
    std::size_t others = 0; // lossless and tail
};

Census census(const ShortNameList& names) {
    std::array<std::size_t, static_cast<std::size_t>(NameStart::none) + 1> kinds{};
    for (std::size_t i = 0; i < names.count; ++i) {
        ++kinds[static_cast<std::size_t>(names.start(i))];
    }
    const auto of = [&kinds](NameStart start) { return kinds[static_cast<std::size_t>(start)]; };
    Census c;
    c.valid = of(NameStart::valid) + of(NameStart::valid_lower) + of(NameStart::valid_upper) +
              of(NameStart::valid_mixed) + of(NameStart::valid_tilde);
    // Two valid names are the same only when one holds in lower case a
    // letter that the other holds in upper case, or when one holds a folded
    // letter (which makes it mixed); a name with a tail holds a "~".
    c.valid_clash = of(NameStart::valid_mixed) > 0 || of(NameStart::valid_tilde) > 0 ||
                    (of(NameStart::valid_lower) > 0 && of(NameStart::valid_upper) > 0);
    c.lossless = of(NameStart::lossless);
    c.others = c.lossless + of(NameStart::tail);
    return c;
}

// The valid names into taken, in order; one the same as a valid name
// before it needs a tail. Returns how many do.
std::size_t take_valid_names(const ShortNameList& names, HashTable<Name>& taken) {
    std::size_t tailed = 0;
    for (std::size_t i = 0; i < names.count; ++i) {
        NameStart& start = names.start(i);
        if (valid_name(start) && !taken.insert(load(names.name(i))).second) {
            start = NameStart::tail;
            ++tailed;
        }
    }
    return tailed;
}

// The generator; the number of tailed names it tried.
std::size_t assign(const ShortNameList& names) {
    const Census c = census(names);
    if (!c.valid_clash && c.others == 0) {
        return 0; // every name is a valid name, and none can be another's
    }
    // The valid names need to be among the names taken only where another
    // name may be the same: a valid name, or a lossless basis. No tailed
    // name is a valid name without a "~".
    const bool valid_taken = c.valid_clash || c.lossless > 0;
    HashTable<Name> taken(valid_taken ? c.valid + c.others : 0);
    const std::size_t tailed = c.others + (valid_taken ? take_valid_names(names, taken) : 0);
    const LoneStems lone(names, tailed);
    Tails tails(valid_taken ? &taken : nullptr, lone.shared());
    // Where only tailed names can be taken, the names that are alone have
    // their names now, and the others are given theirs in order below.
    const std::size_t first_tails = valid_taken ? 0 : lone.give_first_tails(names);
    const auto other_from = [&names, &lone, valid_taken](std::size_t i) {
        while (i < names.count &&
               (!needs_tail(names.start(i)) || (!valid_taken && lone.alone(i)))) {
            ++i;
        }
        return i;
    };
    const auto shared_from = [&names, &other_from, &lone](std::size_t i) {
        i = other_from(i);
        while (i < names.count && lone.alone(i)) {
            i = other_from(i + 1);
        }
        return i;
    };
    // The stem of a name a few names ahead is asked for before each name is
    // given its own: the stems lie all over a table larger than the caches
    // (the gain is in the README's performance section). Names that are
    // alone need no stem; where most are, the others lie far apart, and a
    // stem asked for more than a few dozen names early is gone again.
    constexpr std::size_t look_ahead = 8;
    const auto soon = [&names](std::size_t ahead, std::size_t i) {
        return ahead < names.count && ahead <= i + look_ahead * 4;
    };
    std::size_t ahead = shared_from(0);
    for (std::size_t k = 0; k < look_ahead && soon(ahead, 0); ++k) {
        tails.expect(load(names.name(ahead)));
        ahead = shared_from(ahead + 1);
    }
    for (std::size_t i = other_from(0); i < names.count; i = other_from(i + 1)) {
        if (soon(ahead, i)) {
            tails.expect(load(names.name(ahead)));
            ahead = shared_from(ahead + 1);
        }
        NameStart& start = names.start(i);
        const Name basis = load(names.name(i));
        if (start == NameStart::lossless && taken.insert(basis).second) {
            continue;
        }
        if (!(lone.alone(i) ? tails.give_alone(basis, names.name(i))
                            : tails.give(basis, names.name(i)))) {
            start = NameStart::none;
        }
    }
    return first_tails + tails.tried();
}

} // namespace

std::size_t assign_short_names(const ShortNameList& names) {
    return assign(names);
}

} // namespace dos::host
