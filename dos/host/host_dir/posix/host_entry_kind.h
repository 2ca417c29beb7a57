// What a host directory entry is for a DOS search: a file, a directory, or
// something that does not count (a device, fifo, socket, dangling link).
#pragma once

#include <cstdint>
#include <sys/stat.h>

namespace dos::host {

enum class EntryKind { file, directory, other };

// What the entry name of the open directory dir_fd is, from the
// directory's own type field where it gives one; only links and entries of
// unknown type cost a stat (of the target), which then goes into info and
// sets have_info.
EntryKind kind_of(int dir_fd, const char* name, uint8_t type, struct stat& info, bool& have_info);

} // namespace dos::host
