#include "dos/host/drives/fcb_search.h"

#include "dos/dos.h"
#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"

#include <cstddef>
#include <cstring>

namespace dos::host {

namespace {

// Where a search stands, kept in the FCB's DOS area: which search (a number
// that is never 0), the drive it reads and the next entry to look at.
constexpr int position_search = fcb_dos_area;    // 4 bytes
constexpr int position_drive = fcb_dos_area + 4; // 1 byte
constexpr int position_next = fcb_dos_area + 5;  // 4 bytes
constexpr uint8_t extended_fcb_flag = 0xFF;

// The one running search: the snapshot its 11h took, walked by its 12h.
struct LiveSearch {
    DirectorySnapshot snapshot;
    uint32_t number = 0; // 0: none
    uint8_t drive = 0;
};

// Made before main, so that finding it on every 12h is a plain address.
LiveSearch running_search;

void end_search(LiveSearch& search) {
    search.snapshot.clear();
    search.number = 0;
}

// A snapshot entry is a directory entry's first bytes, its details the
// last ten, each in its order.
static_assert(offsetof(SnapshotEntry, attribute) == entry_attribute);
static_assert(
    offsetof(EntryDetails, date) - offsetof(EntryDetails, time) == entry_date - entry_time &&
    offsetof(EntryDetails, cluster) - offsetof(EntryDetails, time) == entry_cluster - entry_time &&
    offsetof(EntryDetails, size) - offsetof(EntryDetails, time) == entry_size - entry_time);
static_assert(sizeof(EntryDetails) == 10 && entry_size + 4 == 32);

void copy_match(const SnapshotEntry& e, const EntryDetails& details, uint8_t drive, uint8_t* dta) {
    dta[0] = drive;
    uint8_t* entry = dta + 1;
    std::memcpy(entry + entry_name, e.name, entry_attribute + 1);
    std::memset(entry + entry_attribute + 1, 0, entry_time - entry_attribute - 1);
    std::memcpy(entry + entry_time, &details, sizeof details);
}

// True when all 11 pattern bytes are "?", which every name matches.
bool matches_every_name(const uint8_t* pattern) {
    constexpr uint64_t wildcards = 0x3F3F3F3F3F3F3F3F;
    uint64_t first = 0;
    uint64_t last = 0;
    std::memcpy(&first, pattern, sizeof first);
    std::memcpy(&last, pattern + 3, sizeof last);
    return first == wildcards && last == wildcards;
}

// The first match at or after entry from, into dta.
uint8_t search_from(LiveSearch& search, uint8_t* fcb, uint8_t* dta, std::size_t from) {
    const DirectorySnapshot& entries = search.snapshot;
    const bool every_name = matches_every_name(fcb + fcb_name);
    for (std::size_t i = from; i < entries.size(); ++i) {
        const SnapshotEntry& e = entries[i];
        if (ordinary_file(e.attribute) && (every_name || pattern_matches(fcb + fcb_name, e.name))) {
            copy_match(e, entries.details(i), search.drive, dta);
            put_le32(fcb + position_next, static_cast<uint32_t>(i + 1));
            return search_match;
        }
    }
    end_search(search);
    return search_no_match;
}

} // namespace

uint8_t first_match(const DriveTable& table, uint8_t* fcb, uint8_t* dta) {
    LiveSearch& search = running_search;
    end_search(search);
    static uint32_t searches = 0;
    if (++searches == 0) {
        searches = 1;
    }
    std::memset(fcb + fcb_dos_area, 0, fcb_size - fcb_dos_area);
    // Extended FCBs are not offered: their search finds nothing.
    if (fcb[fcb_drive] == extended_fcb_flag || dta == nullptr) {
        return search_no_match;
    }
    Drive* drive = table.drive(fcb[fcb_drive]);
    if (drive == nullptr || !drive->read_current_directory(search.snapshot)) {
        search.snapshot.clear();
        return search_no_match;
    }
    search.number = searches;
    search.drive = DriveTable::actual(fcb[fcb_drive]);
    put_le32(fcb + position_search, search.number);
    fcb[position_drive] = search.drive;
    return search_from(search, fcb, dta, 0);
}

uint8_t next_match(uint8_t* fcb, uint8_t* dta) {
    LiveSearch& search = running_search;
    if (search.number == 0 || dta == nullptr || get_le32(fcb + position_search) != search.number ||
        fcb[position_drive] != search.drive) {
        return search_no_match;
    }
    const uint32_t next = get_le32(fcb + position_next);
    if (next > search.snapshot.size()) {
        return search_no_match;
    }
    return search_from(search, fcb, dta, next);
}

} // namespace dos::host
