// Short 8+3 names for host file names, made the way Windows 95 and mtools
// make them when files are copied into a FAT directory in the same order.
// Pure: works on names and bytes only, in the code page given (one of
// code_page_tables). The basis names are made in basis_names.cpp, the tails
// given in short_names.cpp.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// What a host name needs before it has its short name.
enum class NameStart : uint8_t {
    hidden, // begins with "." (or nothing is left of it): no short name
    // A valid 8+3 name once upper-cased: it is its own short name. Which
    // letters the host name holds tells which other valid names it can
    // clash with: only a name of another case.
    valid,       // no letters
    valid_lower, // lower-case letters only
    valid_upper, // upper-case letters only
    valid_mixed, // letters of both cases, or one whose capital another
                 // lower-case letter shares
    valid_tilde, // holds a "~", as a numeric tail does
    lossless,    // the basis name lost nothing: kept if free, else a tail
    tail,        // the basis name lost something or names a device: always a tail
    none,        // no short name left free (see assign_short_names)
};

// The basis name of host_name into basis (11 bytes, blank-padded name and
// extension) and what it needs. The host name is UTF-8: each character the
// code page holds is its byte, upper-cased by the page's table; one it does
// not hold, and each byte that is no valid UTF-8, is "_" and a loss. The
// name's lengths count characters. For a hidden name basis is left alone.
NameStart make_basis(std::string_view host_name, const CodePageTable& page, uint8_t* basis);

// True for the kinds of valid name.
constexpr bool valid_name(NameStart start) {
    return start >= NameStart::valid && start <= NameStart::valid_tilde;
}

// True when the 8 name bytes of an 11-byte name are a DOS device name.
bool device_name(const uint8_t* name11);

// The names of one directory in directory order, as the generator sees
// them: each starts as the basis from make_basis and ends as the short name.
// The 11-byte names lie in blocks of 2^block_shift names, stride bytes
// apart within a block; starts holds one NameStart per name (none once no
// name was left free).
struct ShortNameList {
    std::size_t count = 0;
    NameStart* starts = nullptr;
    uint8_t* const* blocks = nullptr;
    unsigned block_shift = 0;
    std::size_t stride = 11;

    uint8_t* name(std::size_t i) const {
        const std::size_t in_block = i & ((std::size_t{1} << block_shift) - 1);
        return blocks[i >> block_shift] + in_block * stride;
    }
    NameStart& start(std::size_t i) const { return starts[i]; }
};

// Gives every name that is not hidden a short name unique in the list:
// valid names first, in order (the first of names that differ only by case
// keeps it), then the others in order, each its basis or, where needed, the
// basis with the lowest free numeric tail, "~1" to "~999999".
//
// Once a stem's tails are all taken (more than 999,999 names that reach the
// same one-character stem "X~nnnnnn" and extension), each further name is
// the stem's character, five characters that count in base 36 and a tail
// of one digit, the lowest such name still free: X00000~1 ... X00000~9,
// X00001~1 ... Only past 36^5 x 9 of those is a name left as none.
// Returns the number of tailed names tried.
std::size_t assign_short_names(const ShortNameList& names);

// The whole generator over plain names, for callers without a directory:
// each host name's short name as "NAME.EXT" (no dot without an extension),
// or "" for a hidden name or one left without a name.
std::vector<std::string> short_names_of(const std::vector<std::string>& host_names,
                                        const CodePageTable& page);

// For the tests: how many tailed names the generator tried for these host
// names before it found the free ones.
std::size_t tail_candidates_tried(const std::vector<std::string>& host_names,
                                  const CodePageTable& page);

} // namespace dos::host
