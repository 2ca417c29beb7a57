// The records of a getdents64 read, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dirent.h>

namespace dos::host {

// One record: the entry's inode, name and type, the position a read goes
// on from after it, and where the next record starts.
struct RawEntry {
    uint64_t inode;
    const char* name;
    uint8_t type;
    int64_t position_after;
    std::size_t next;
};

inline RawEntry raw_entry(const char* records, std::size_t at) {
    const char* record = records + at;
    RawEntry e{};
    std::memcpy(&e.inode, record + offsetof(dirent64, d_ino), sizeof e.inode);
    std::memcpy(&e.position_after, record + offsetof(dirent64, d_off), sizeof e.position_after);
    unsigned short length = 0;
    std::memcpy(&length, record + offsetof(dirent64, d_reclen), sizeof length);
    std::memcpy(&e.type, record + offsetof(dirent64, d_type), 1);
    e.name = record + offsetof(dirent64, d_name);
    e.next = at + length;
    return e;
}

} // namespace dos::host
