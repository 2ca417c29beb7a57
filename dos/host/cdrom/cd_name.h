// The DOS name of a CD directory record, as DOS's CD extensions give it:
// the identifier cut at ";" (the version), a trailing "." dropped, then up
// to 8 characters before the first "." and up to 3 after it, up to the next
// "."; ASCII letters upper-cased, control bytes as "_", bytes from 80h as
// they are (the code page shows them). Longer identifiers are cut, so two
// records may show one name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dos::host {

// The identifier without its version and a trailing ".": "README.;1" is
// "README".
std::string_view bare_identifier(std::string_view identifier);

// The 11 blank-padded bytes of the name.
void cd_dos_name(std::string_view identifier, uint8_t* name11);

// True when a typed path component (UTF-8) names the record: its bare
// identifier or its 8+3 name ("NAME.EXT"), ignoring the case of ASCII
// letters; the 8+3 name also as the component's characters in the code
// page.
bool cd_name_matches(std::string_view identifier, std::string_view typed);

} // namespace dos::host
