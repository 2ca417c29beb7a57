/*
 * Lists one directory of an archive: the family is found from the signature, a refused volume
 * stops there, and otherwise the members are gathered in a list from which the snapshot is made.
 */
#include "dos/host/archive/archive_kind.h"

#include "dos/host/archive/archive_family.h"
#include "dos/host/archive/libarchive_members.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/members/member_tree.h"

namespace dos::host::libarchive_kind {

bool recognises(ImageReader& image) {
    return archive_family(image) != ArchiveFamily::none;
}

bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault) {
    const ArchiveFamily family = archive_family(image);
    if (const char* refusal = family_refusal(image, family)) {
        fault = {DriveFault::Setting::drive, refusal};
        return false;
    }
    // Declared before list and so destroyed after it; a deque also keeps its strings in place as
    // it grows at the end.
    std::deque<std::string> names;
    MemberList list(code_page());
    return read_libarchive_members(image, family, names, list, fault) &&
           read_member_directory(list, cwd, snapshot, fault);
}

} // namespace dos::host::libarchive_kind
