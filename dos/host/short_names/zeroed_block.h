// Memory for a large table, all zero, straight from the kernel: no pass to
// clear it, and a block of 2 MiB and more asks for huge pages, which a
// table touched all over reaches with far fewer page faults and TLB misses.
// The README's performance section has the gain over a std::vector.
#pragma once

#include <cstddef>

namespace dos::host {

class ZeroedBlock {
  public:
    // Throws std::bad_alloc when the kernel gives no memory.
    explicit ZeroedBlock(std::size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock&& other) noexcept;
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;

    void* data() const { return data_; }

  private:
    void* map_ = nullptr;
    std::size_t map_size_ = 0;
    void* data_ = nullptr;
};

} // namespace dos::host
