/*
 * Turns a record's identifier into its 8+3 name and compares records with what a user typed. Both
 * start from bare_identifier, so the version plays no part in either. Matching tries the bare
 * identifier, then the 8+3 name, and last the 8+3 name against the typed text converted to the
 * code page.
 */
#include "dos/host/cdrom/cd_name.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/short_names/dotted_name.h"

#include <algorithm>
#include <cstring>

namespace dos::host {

namespace {

uint8_t shown_byte(char c) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
        return '_';
    }
    return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

// The 8+3 name as it is typed: "NAME.EXT", "NAME" without an extension.
std::string typed_dos_name(std::string_view identifier) {
    uint8_t name[11];
    cd_dos_name(identifier, name);
    return dotted_name(name);
}

} // namespace

std::string_view bare_identifier(std::string_view identifier) {
    // The version goes first, since a trailing "." is at the end only once it is cut.
    identifier = identifier.substr(0, identifier.find(';'));
    if (!identifier.empty() && identifier.back() == '.') {
        identifier.remove_suffix(1);
    }
    return identifier;
}

void cd_dos_name(std::string_view identifier, uint8_t* name11) {
    std::memset(name11, ' ', 11);
    const std::string_view bare = bare_identifier(identifier);
    const std::size_t dot = bare.find('.');
    // Without a dot, find gives npos and the min leaves 8. LONGFILENAME.TAR.GZ becomes
    // "LONGFILETAR".
    const std::string_view base = bare.substr(0, std::min<std::size_t>(dot, 8));
    std::transform(base.begin(), base.end(), name11, shown_byte);
    if (dot != std::string_view::npos) {
        std::string_view extension = bare.substr(dot + 1);
        extension = extension.substr(0, std::min<std::size_t>(extension.find('.'), 3));
        std::transform(extension.begin(), extension.end(), name11 + 8, shown_byte);
    }
}

bool cd_name_matches(std::string_view identifier, std::string_view typed) {
    if (same_ignoring_case(bare_identifier(identifier), typed)) {
        return true;
    }
    const std::string dos_name = typed_dos_name(identifier);
    if (same_ignoring_case(dos_name, typed)) {
        return true;
    }
    // A component with characters of the code page ("CAFÉ") meets the name
    // bytes they stand for.
    std::string in_code_page(typed.size(), '\0');
    // A character takes at least one byte in UTF-8, so a buffer of the typed length has room for
    // one code page byte each.
    const OemName oem =
        oem_name(typed, code_page(), reinterpret_cast<uint8_t*>(in_code_page.data()));
    in_code_page.resize(oem.length);
    // A lossy conversion is no match, as it no longer holds exactly what was typed.
    return !oem.lossy && same_ignoring_case(dos_name, in_code_page);
}

} // namespace dos::host
