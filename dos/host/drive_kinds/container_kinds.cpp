#include "dos/host/drive_kinds/container_kinds.h"

#include "dos/host/chd/chd.h"
#include "dos/host/drive_kinds/recorded_containers.h"
#include "dos/host/imagedisk/imagedisk.h"
#include "dos/host/nero/nero.h"
#include "dos/host/teledisk/teledisk.h"
#include "dos/host/vdisk/qcow2.h"
#include "dos/host/vdisk/vhd.h"

namespace dos::host {

namespace {

// A CHD: a disk, or a CD's frames with the place of its data track.
ContainerOpen open_chd_container(ImageReader& file, std::string_view path) {
    ChdOpen chd = open_chd(file, path);
    ContainerOpen opened;
    opened.disk = std::move(chd.disk);
    opened.refusal_text = std::move(chd.refusal);
    if (chd.cd_track) {
        const ChdCdTrack& t = *chd.cd_track;
        opened.cd_track = ContainerCdTrack{t.start, t.end, t.frame_bytes, t.data_at};
    }
    return opened;
}

struct ContainerKind {
    bool (*recognises)(ImageReader& file);
    ContainerOpen (*open)(ImageReader& file);
    // For a container that reads files beside it: open given the path.
    ContainerOpen (*open_beside)(ImageReader& file, std::string_view path) = nullptr;
};

// In order: qcow2 first, as its magic is at byte 0, where a dynamic VHD
// carries a copy of its footer.
constexpr ContainerKind container_kinds[] = {
    {recognises_qcow2, open_qcow2},                // "QFI" FBh at byte 0
    {recognises_vhd, open_vhd},                    // "conectix" in the last 512 bytes or at byte 0
    {recognises_chd, nullptr, open_chd_container}, // "MComprHD" at byte 0
    {recognises_imagedisk, open_imagedisk_container}, // "IMD " at byte 0
    {recognises_teledisk, open_teledisk_container},   // "TD" or "td" at byte 0
    {recognises_nero, open_nero_container},           // "NER5" or "NERO" in the last 12 bytes
};

} // namespace

ContainerOpen unwrap_container(ImageReader& file, std::string_view path) {
    for (const ContainerKind& kind : container_kinds) {
        if (kind.recognises(file)) {
            return kind.open_beside != nullptr ? kind.open_beside(file, path) : kind.open(file);
        }
    }
    return {};
}

} // namespace dos::host
