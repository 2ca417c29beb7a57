/*
 * Turns an ARJ archive's headers into one flat member list under the current code page, from which
 * read_member_directory makes the snapshot of cwd.
 */
#include "dos/host/arj/arj_archive.h"

#include "dos/host/arj/arj_headers.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/members/member_tree.h"

namespace dos::host::arj_archive {

bool recognises(ImageReader& image) {
    return arj_main_header(image);
}

bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault) {
    // Declared before list, so the paths it keeps outlast the list.
    std::deque<std::string> names;
    MemberList list(code_page());
    if (const char* refusal = read_arj_members(image, names, list)) {
        fault = {DriveFault::Setting::drive, refusal};
        return false;
    }
    return read_member_directory(list, cwd, snapshot, fault);
}

} // namespace dos::host::arj_archive
