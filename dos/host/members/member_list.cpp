/*
 * Readers' paths are brought to one form here and cut into components. A path already in UTF-8 or
 * ASCII, with no separator to change, stays a view of the reader's bytes; any other is rebuilt in
 * a string the list owns.
 */
#include "dos/host/members/member_list.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

#include <algorithm>

namespace dos::host {

namespace {

bool all_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Code-page bytes as UTF-8, each byte its character; a control byte stays
// as it is and is the generator's to drop.
std::string utf8_of_code_page(std::string_view bytes, const CodePageTable& page) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        uint8_t encoded[4];
        const std::size_t n = encode_utf8(character_of(page, static_cast<uint8_t>(c)), encoded);
        out.append(reinterpret_cast<const char*>(encoded), n);
    }
    return out;
}

} // namespace

void MemberList::add(Member member, PathForm form) {
    const bool recode = !form.utf8 && !all_ascii(member.path);
    const bool reseparate = form.backslash && member.path.find('\\') != std::string_view::npos;
    if (recode || reseparate) {
        std::string path =
            recode ? utf8_of_code_page(member.path, *page_) : std::string(member.path);
        if (reseparate) {
            // This follows the conversion: the bytes of a multi-byte UTF-8 character are all 80h
            // or above, so none is taken for a backslash.
            std::replace(path.begin(), path.end(), '\\', '/');
        }
        rewritten_.push_back(std::move(path));
        // The view is taken from the stored string, since a short string's characters can lie
        // inside the object and would not survive the move.
        member.path = rewritten_.back();
    }
    members_.push_back(member);
}

std::string_view next_component(std::string_view& rest) {
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        // With no slash left the component is all of rest; "a//./b" gives "a", then "b", then an
        // empty view.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (!component.empty() && component != ".") {
            return component;
        }
    }
    return {};
}

} // namespace dos::host
