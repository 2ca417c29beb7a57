// The counterpart of libarchive_members.cpp in a build without libarchive:
// the archives of its families are known, and refused in one line.
#include "dos/host/archive/libarchive_members.h"

namespace dos::host {

bool read_libarchive_members(ImageReader& /*image*/, ArchiveFamily family,
                             std::deque<std::string>& /*names*/, MemberList& /*list*/,
                             DriveFault& fault) {
    fault = {DriveFault::Setting::drive,
             std::string("a ") + family_name(family) +
                 " archive, which this build of drivelist does not read"};
    return false;
}

} // namespace dos::host
