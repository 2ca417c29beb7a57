// The basis name of a host name: what it is called before a numeric tail,
// and whether it needs one.
#include "dos/host/codepage/oem_names.h"
#include "dos/host/short_names/name_chars.h"
#include "dos/host/short_names/short_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace dos::host {

namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;

// A name in its code-page form, one byte per character, and the rules of
// its code page; or a host name's own bytes and ascii_rules.
struct CodePageName {
    std::string_view bytes;
    const ByteRules& rules;

    ByteRule at(std::size_t i) const { return rules[static_cast<uint8_t>(bytes[i])]; }
};

enum class Validity : uint8_t { valid, invalid, unread };

// A valid 8+3 name once upper-cased: 1 to 8 characters, then optionally a
// "." and 1 to 3 more, each one held as it is. Its short name goes into
// basis, which comes in blank; start says which letters it holds. For any
// other name basis is blank again: invalid, or unread where an unread byte
// was met.
Validity take_valid_name(const CodePageName& cp_name, uint8_t* basis, NameStart& start) {
    const std::string_view name = cp_name.bytes;
    // The most a valid name holds: a longer one is not looked into.
    if (name.size() > base_length + 1 + extension_length) {
        return Validity::invalid;
    }
    const std::size_t dot = std::min(name.find('.'), name.size());
    const std::size_t extension = dot == name.size() ? 0 : name.size() - dot - 1;
    if (dot == 0 || dot > base_length || (dot < name.size() && extension == 0) ||
        extension > extension_length) {
        return Validity::invalid;
    }
    // Which kinds of character the name holds, a bit for each; the name's
    // bytes and then the extension's.
    unsigned kinds = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        const ByteRule c = cp_name.at(i);
        kinds |= 1u << static_cast<unsigned>(c.kind);
        basis[i] = c.byte;
    }
    for (std::size_t i = 0; i < extension; ++i) {
        const ByteRule c = cp_name.at(dot + 1 + i);
        kinds |= 1u << static_cast<unsigned>(c.kind);
        basis[base_length + i] = c.byte;
    }
    const auto holds = [kinds](CharKind kind) {
        return (kinds & (1u << static_cast<unsigned>(kind))) != 0;
    };
    if (holds(CharKind::refused) || holds(CharKind::blank) || holds(CharKind::period) ||
        holds(CharKind::unread)) {
        std::memset(basis, ' ', base_length + extension_length);
        return holds(CharKind::unread) ? Validity::unread : Validity::invalid;
    }
    // A folded letter makes the name one that another of the same case can
    // be: it counts as mixed.
    start = holds(CharKind::tilde) ? NameStart::valid_tilde
            : (holds(CharKind::lower) && holds(CharKind::upper)) || holds(CharKind::folded)
                ? NameStart::valid_mixed
            : holds(CharKind::lower) ? NameStart::valid_lower
            : holds(CharKind::upper) ? NameStart::valid_upper
                                     : NameStart::valid;
    return Validity::valid;
}

struct Converted {
    bool kept;   // nothing was left out, changed or cut
    bool unread; // an unread byte was met
};

// Puts the short-name form of part into out, which holds limit blanks: at
// most limit bytes, blanks and periods left out, refused characters as "_".
// Stops at an unread byte.
Converted convert_part(const CodePageName& part, std::size_t limit, uint8_t* out) {
    // Most parts hold only characters a short name holds, as they are or
    // upper-cased (the kinds before refused), up to the limit: those are
    // copied with one test a byte, and the general loop takes over from
    // the first other byte.
    // The bytes and rules are read through locals: a store through out
    // could change part, for the compiler, and they would be loaded again
    // for every byte.
    const auto* bytes = reinterpret_cast<const uint8_t*>(part.bytes.data());
    const ByteRule* rules = part.rules.data();
    const std::size_t run = std::min(part.bytes.size(), limit);
    std::size_t i = 0;
    for (; i < run; ++i) {
        const ByteRule c = rules[bytes[i]];
        if (c.kind >= CharKind::refused) {
            break;
        }
        out[i] = c.byte;
    }
    if (i == run) {
        return {i == part.bytes.size(), false};
    }
    bool kept = true;
    std::size_t written = i;
    while (i < part.bytes.size() && written < limit) {
        const ByteRule c = rules[bytes[i++]];
        if (c.kind < CharKind::refused) {
            out[written++] = c.byte;
            continue;
        }
        if (c.kind == CharKind::unread) {
            return {false, true};
        }
        kept = false;
        if (c.kind == CharKind::refused) {
            out[written++] = c.byte;
        }
    }
    return {kept && i == part.bytes.size(), false};
}

// The basis of a name that is not hidden, from its code-page form; none
// where an unread byte was met. A host name's own bytes give the basis of
// its code-page form wherever no unread byte is met: the bytes looked at
// are then ASCII, each one character, and the others are cut in either.
std::optional<NameStart> basis_of(const CodePageName& cp_name, uint8_t* basis) {
    const std::string_view name = cp_name.bytes;
    std::memset(basis, ' ', base_length + extension_length);
    NameStart valid = NameStart::valid;
    const Validity validity = take_valid_name(cp_name, basis, valid);
    if (validity == Validity::unread) {
        return std::nullopt;
    }
    if (validity == Validity::valid) {
        return device_name(basis) ? NameStart::tail : valid;
    }
    // Blanks go wherever they are, then the periods in front; the extension
    // follows the last period, and the other periods go.
    std::size_t first = 0;
    while (first < name.size() && (name[first] == '.' || name[first] == ' ')) {
        ++first;
    }
    if (first == name.size()) {
        // Nothing is left of a name of blanks and periods: it still needs a
        // name of its own.
        basis[0] = '_';
        return NameStart::tail;
    }
    const std::size_t last_dot = name.rfind('.');
    const bool has_extension = last_dot != std::string_view::npos && last_dot >= first;
    const std::string_view base = name.substr(first, has_extension ? last_dot - first : name.npos);
    // Empty after a trailing ".", which goes without loss.
    const std::string_view extension =
        has_extension ? name.substr(last_dot + 1) : std::string_view{};
    const Converted in_base = convert_part({base, cp_name.rules}, base_length, basis);
    const Converted in_extension =
        convert_part({extension, cp_name.rules}, extension_length, basis + base_length);
    if (in_base.unread || in_extension.unread) {
        return std::nullopt;
    }
    const bool kept = first == 0 && in_base.kept && in_extension.kept;
    return kept && !device_name(basis) ? NameStart::lossless : NameStart::tail;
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
    return std::find(std::begin(devices), std::end(devices), start) != std::end(devices);
}

namespace {

// The basis of a host name that holds a byte from 80h, from its code-page
// form. A character lost to the code page becomes a control byte, which
// the rules refuse as they refuse one of the host name.
NameStart code_page_basis(std::string_view host_name, const CodePageTable& page, uint8_t* basis) {
    constexpr uint8_t lost = 0x01;
    std::array<uint8_t, 256> room; // NAME_MAX bytes and more
    std::vector<uint8_t> more;
    uint8_t* bytes = room.data();
    if (host_name.size() > room.size()) {
        more.resize(host_name.size());
        bytes = more.data();
    }
    const OemName cp_name = oem_name(host_name, page, bytes, lost);
    return *basis_of({{reinterpret_cast<const char*>(bytes), cp_name.length}, byte_rules(page)},
                     basis);
}

} // namespace

NameStart make_basis(std::string_view host_name, const CodePageTable& page, uint8_t* basis) {
    if (host_name.empty() || host_name[0] == '.') {
        return NameStart::hidden;
    }
    // Most names are ASCII, and their own bytes are their code-page form;
    // only a name found to hold more is read as UTF-8.
    const auto start = basis_of({host_name, ascii_rules}, basis);
    return start ? *start : code_page_basis(host_name, page, basis);
}

} // namespace dos::host
