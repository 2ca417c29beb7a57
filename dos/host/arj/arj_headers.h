// An ARJ archive's headers, walked from the start: every header begins
// 60h EAh and a 16-bit size of its basic header (0 ends the archive), then
// the basic header, its CRC-32 and extended headers (each a 16-bit size, 0
// ending them, then its bytes and their CRC-32). The first header is the
// archive's own; each later one is a member's, its data after it.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/members/member_list.h"

#include <cstdint>
#include <string>

namespace dos::host {

// True when image begins as an ARJ main header does: 60h EAh and sizes
// that fit (its CRC-32 is checked when it is read).
bool arj_main_header(ImageReader& image);

// The members into list, their names kept in names; a header that is cut
// short, runs past the file or fails its CRC ends the list there. Returns
// the refusal, or nullptr: a main header that is damaged, the later part
// of a multi-volume archive.
const char* read_arj_members(ImageReader& image, std::deque<std::string>& names, MemberList& list);

} // namespace dos::host
