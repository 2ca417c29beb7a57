// What opening a virtual-disk container gives: a reader of the disk inside
// it, which reads through the container file, or the reason the container
// is refused.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace dos::host {

// Where a CD's data track lies in a disk of whole frames: the byte of its
// first sector and the byte where it ends, the bytes a frame takes and
// where in a frame the 2048 data bytes begin.
struct ContainerCdTrack {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t stride = 0;
    uint32_t data_at = 0;
};

struct ContainerOpen {
    ContainerOpen() = default;
    ContainerOpen(std::unique_ptr<ImageReader> opened, const char* refused)
        : disk(std::move(opened)), refusal(refused) {}

    std::unique_ptr<ImageReader> disk; // reads through the file it was opened on
    const char* refusal = nullptr;     // why there is no disk
    // A refusal made for this file (naming a missing file, say), where
    // refusal is nullptr.
    std::string refusal_text;
    // Set when the disk is a CD's frames rather than a disk's sectors.
    std::optional<ContainerCdTrack> cd_track;

    bool refused() const { return refusal != nullptr || !refusal_text.empty(); }
    std::string why() const { return refusal != nullptr ? refusal : refusal_text; }
};

} // namespace dos::host
