// The disk inside a qcow2 file whose header was checked: reads go cluster
// by cluster through the L1 table (read a page at a time where a cluster
// needs it) and the L2 table of the cluster, the last L2 table and the last inflated cluster kept
// for the next read. An entry whose cluster lies outside the file, or a compressed cluster that
// does not inflate to a whole cluster, makes the read fail.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/vdisk/table_pages.h"

#include <cstdint>
#include <vector>

namespace dos::host {

struct Qcow2Layout {
    uint64_t disk_size;
    uint32_t cluster_bits; // 9 to 21
    bool zero_flag;        // version 3: bit 0 of an L2 entry marks a zero cluster
    uint64_t l1_at;        // where the L1 table lies in the file
    uint64_t l1_entries;   // the entries of it the disk's size reaches, all in the file
};

class Qcow2Disk : public ImageReader {
  public:
    Qcow2Disk(ImageReader& file, Qcow2Layout layout);
    uint64_t size() const override { return layout_.disk_size; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override;

  private:
    // The L2 entry of guest cluster, in entry; false where it cannot be read.
    bool l2_entry(uint64_t cluster, uint64_t& entry);
    bool read_compressed(uint64_t entry, uint64_t within, uint8_t* out, std::size_t length);

    ImageReader& file_;
    Qcow2Layout layout_;
    TablePages l1_;
    uint64_t cluster_bytes_;
    uint64_t l2_at_ = 0; // where the L2 table held in l2_ came from; 0: none
    std::vector<uint8_t> l2_;
    uint64_t inflated_entry_ = 0; // the L2 entry of the cluster held in inflated_
    std::vector<uint8_t> inflated_;
    std::vector<uint8_t> deflated_;
};

} // namespace dos::host
