// The members of an archive of a libarchive family, read through
// libarchive's headers only (the members' data is skipped, never
// unpacked where the format lets it be passed), in stored order. Built
// with libarchive where the build finds it (libarchive_members.cpp), else
// as a refusal of every such archive (libarchive_absent.cpp).
#pragma once

#include "dos/host/archive/archive_family.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/members/member_list.h"

#include <deque>
#include <string>

namespace dos::host {

// The members into list, their paths kept in names; false, with the
// fault, when the archive cannot be read at all. A header that cannot be
// read after the first ends the list there.
bool read_libarchive_members(ImageReader& image, ArchiveFamily family,
                             std::deque<std::string>& names, MemberList& list, DriveFault& fault);

} // namespace dos::host
