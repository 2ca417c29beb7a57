// The short-name generator over a plain list of host names, as the tests,
// the fuzz targets and the benchmarks call it: each name's short name in
// dotted form ("" where it has none), and the number of tailed names tried.
#include "dos/host/short_names/short_names.h"

#include "dos/host/short_names/dotted_name.h"

#include <array>
#include <utility>

namespace dos::host {

namespace {

constexpr std::size_t name_length = 11;

// Room for an 11-byte name, kept whole in a vector.
using PlainName = std::array<uint8_t, name_length>;

// The generator over plain names: their short names, and the number of
// tailed names tried.
std::pair<std::vector<std::string>, std::size_t>
generate(const std::vector<std::string>& host_names, const CodePageTable& page) {
    const std::size_t count = host_names.size();
    std::vector<PlainName> names(count);
    std::vector<NameStart> starts(count);
    uint8_t* const block = names.empty() ? nullptr : names.front().data();
    static_assert(sizeof(PlainName) == name_length);
    const ShortNameList list{count, starts.data(), &block, 63, sizeof(PlainName)};
    for (std::size_t i = 0; i < count; ++i) {
        list.start(i) = make_basis(host_names[i], page, list.name(i));
    }
    const std::size_t tried = assign_short_names(list);
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const NameStart start = list.start(i);
        out.push_back(start == NameStart::hidden || start == NameStart::none
                          ? ""
                          : dotted_name(list.name(i)));
    }
    return {out, tried};
}

} // namespace

std::vector<std::string> short_names_of(const std::vector<std::string>& host_names,
                                        const CodePageTable& page) {
    return generate(host_names, page).first;
}

std::size_t tail_candidates_tried(const std::vector<std::string>& host_names,
                                  const CodePageTable& page) {
    return generate(host_names, page).second;
}

} // namespace dos::host
