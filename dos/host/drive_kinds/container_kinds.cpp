#include "dos/host/drive_kinds/container_kinds.h"

#include "dos/host/drive_kinds/recorded_containers.h"
#include "dos/host/imagedisk/imagedisk.h"
#include "dos/host/nero/nero.h"
#include "dos/host/teledisk/teledisk.h"
#include "dos/host/vdisk/qcow2.h"
#include "dos/host/vdisk/vhd.h"

namespace dos::host {

namespace {

struct ContainerKind {
    bool (*recognises)(ImageReader& file);
    ContainerOpen (*open)(ImageReader& file);
};

// In order: qcow2 first, as its magic is at byte 0, where a dynamic VHD
// carries a copy of its footer.
constexpr ContainerKind container_kinds[] = {
    {recognises_qcow2, open_qcow2}, // "QFI" FBh at byte 0
    {recognises_vhd, open_vhd},     // "conectix" in the last 512 bytes or at byte 0
    {recognises_imagedisk, open_imagedisk_container}, // "IMD " at byte 0
    {recognises_teledisk, open_teledisk_container},   // "TD" or "td" at byte 0
    {recognises_nero, open_nero_container},           // "NER5" or "NERO" in the last 12 bytes
};

} // namespace

ContainerOpen unwrap_container(ImageReader& file) {
    for (const ContainerKind& kind : container_kinds) {
        if (kind.recognises(file)) {
            return kind.open(file);
        }
    }
    return {};
}

} // namespace dos::host
