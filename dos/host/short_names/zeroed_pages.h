// A block of memory, all zero, straight from the kernel: no pass to clear
// it, and its pages cost memory only once touched. A large block asks for
// huge pages, which a table touched all over reaches with far fewer page
// faults and TLB misses.
#pragma once

#include <cstddef>
#include <new>

namespace dos::host {

class ZeroedPages {
  public:
    // Throws std::bad_alloc when the kernel gives no memory.
    explicit ZeroedPages(std::size_t bytes);
    ~ZeroedPages();
    ZeroedPages(const ZeroedPages&) = delete;
    ZeroedPages& operator=(const ZeroedPages&) = delete;

    void* data() const { return data_; }

  private:
    void* map_ = nullptr;
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// count zero-valued objects of a type whose zero bytes are its zero value.
template <class T> class ZeroedArray {
  public:
    explicit ZeroedArray(std::size_t count) : pages_(count * sizeof(T)), count_(count) {}
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return static_cast<T*>(pages_.data())[i]; }
    const T& operator[](std::size_t i) const { return static_cast<const T*>(pages_.data())[i]; }

  private:
    ZeroedPages pages_;
    std::size_t count_;
};

} // namespace dos::host
