// The members of a ZIP archive from its central records, in the central
// directory's order: each record's name (code-page bytes, or UTF-8 when
// the record says so with flag bit 11 or carries Info-ZIP's Unicode path
// field 7075h whose CRC-32 is that of the stored name), its DOS attributes
// when a DOS, OS/2 or Windows system made it, its date, time and size.
#pragma once

#include "dos/host/members/member_list.h"

#include <cstdint>
#include <vector>

namespace dos::host {

// The records of a central directory (its bytes whole) into list; the
// names stay in directory. A record cut short, or bytes that are no
// record, end the list there.
void read_zip_members(const std::vector<uint8_t>& directory, MemberList& list);

} // namespace dos::host
