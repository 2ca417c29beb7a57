/*
 * Opens a CHD, with the chain of parents it depends on, as one readable disk. open_disk reads the
 * header and map and calls open_parent when the header names a parent; that finds the file and
 * calls open_disk again. The list of SHA-1s seen is shared down the chain and ends the recursion.
 * For a CD, the metadata of the outermost file then gives the data track's place.
 */
#include "dos/host/chd/chd.h"

#include "dos/host/chd/chd_disk.h"
#include "dos/host/chd/chd_metadata.h"
#include "dos/host/chd/chd_parent.h"
#include "dos/host/chd/codecs/hunk_decoder.h"

#include <algorithm>
#include <vector>

namespace dos::host {

namespace {

using chd::ChdDisk;
using chd::Header;
using chd::Sha1;

constexpr std::size_t most_parents = 16;
constexpr uint32_t cd_frame = 2352 + 96;

// A zero tag is an empty codec slot and passes here; a hunk that uses one fails when it is
// decoded.
bool codecs_read(const Header& h, std::string& why) {
    for (const uint32_t tag : h.codecs) {
        if (tag != 0 && !(why = chd::codec_refusal(tag)).empty()) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<ChdDisk> open_disk(ImageReader& file, std::string_view path,
                                   std::vector<Sha1>& seen, std::string& why, Header& header);

// The parent of the CHD whose header is h, opened beside path.
std::unique_ptr<ChdDisk> open_parent(const Header& h, std::string_view path,
                                     std::vector<Sha1>& seen, std::string& why) {
    // seen already holds the child's own SHA-1, so a file naming itself stops here. The count
    // bounds long chains: after 16 parents seen holds 17 entries, and another parent is refused.
    if (std::find(seen.begin(), seen.end(), h.parent_sha1) != seen.end() ||
        seen.size() > most_parents) {
        why = "a loop of CHD parents: SHA-1 " + chd::sha1_text(h.parent_sha1) + " again";
        return nullptr;
    }
    chd::ParentFile parent = chd::find_parent(path, h.parent_sha1);
    if (!parent.file) {
        why = "no parent CHD beside it with SHA-1 " + chd::sha1_text(h.parent_sha1);
        return nullptr;
    }
    Header parent_header;
    std::unique_ptr<ChdDisk> disk = open_disk(*parent.file, parent.path, seen, why, parent_header);
    if (!disk) {
        why = "its parent CHD " + parent.path + ": " + why;
        return nullptr;
    }
    // The child's map gives places in the parent as unit numbers, multiplied by the child's unit
    // size: unit 10 of 2448 bytes is byte 24480.
    if (parent_header.unit_bytes != h.unit_bytes) {
        why = "its parent CHD " + parent.path + " has units of another size";
        return nullptr;
    }
    // The disk keeps only a reference to its file, and parent ends with this function, so the disk
    // must take the file over.
    disk->own_file(std::move(parent.file));
    return disk;
}

std::unique_ptr<ChdDisk> open_disk(ImageReader& file, std::string_view path,
                                   std::vector<Sha1>& seen, std::string& why, Header& header) {
    const std::optional<Header> h = chd::read_header(file, why);
    std::vector<chd::HunkEntry> map;
    if (!h || !codecs_read(*h, why) || !chd::read_map(file, *h, map, why)) {
        return nullptr;
    }
    header = *h;
    seen.push_back(h->sha1);
    std::unique_ptr<ChdDisk> parent;
    if (h->has_parent() && !(parent = open_parent(*h, path, seen, why))) {
        return nullptr;
    }
    return std::make_unique<ChdDisk>(file, *h, std::move(map), std::move(parent));
}

} // namespace

bool recognises_chd(ImageReader& file) {
    return chd::recognises_chd(file);
}

ChdOpen open_chd(ImageReader& file, std::string_view path) {
    ChdOpen opened;
    std::vector<Sha1> seen;
    Header header;
    std::unique_ptr<ChdDisk> disk = open_disk(file, path, seen, opened.refusal, header);
    if (!disk) {
        return opened;
    }
    chd::Metadata metadata;
    if (!chd::read_metadata(file, header.metadata_offset, metadata, opened.refusal)) {
        return opened;
    }
    if (metadata.cd) {
        const std::optional<chd::DataTrack> track = chd::first_data_track(metadata.tracks);
        // Hunks of 19584 bytes hold 8 frames of 2448 and pass; 4096 is refused.
        if (header.hunk_bytes % cd_frame != 0) {
            opened.refusal = "a CD CHD whose hunks are not whole frames";
            return opened;
        }
        if (!track) {
            opened.refusal = "a CD CHD with no data track";
            return opened;
        }
        opened.cd_track = ChdCdTrack{track->start, track->end, cd_frame, track->data_at};
    }
    // Set last, so that a refusal above leaves disk null.
    opened.disk = std::move(disk);
    return opened;
}

} // namespace dos::host
