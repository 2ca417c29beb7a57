// Memory for a large table, all zero, straight from the kernel: no pass to
// clear it, and the pages a table never touches cost nothing. Ordinary
// pages: on the machines measured, huge pages cost more to clear on their
// first touch than their fewer faults save (see the README's performance
// section).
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

    void* data() const { return map_; }

  private:
    void* map_ = nullptr;
    std::size_t map_size_ = 0;
};

} // namespace dos::host
