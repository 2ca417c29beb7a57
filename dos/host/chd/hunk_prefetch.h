// The hunks after the one read, decompressed ahead on two threads of their
// own while the caller works on those before them: a directory is read
// hunk after hunk, and the two halves of the work (decompressing, listing)
// then overlap. A run of hunks from where it is started, up to a window of
// them ahead of the last one taken; it ends at a hunk that cannot be read
// ahead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dos::host::chd {

class HunkPrefetch {
  public:
    // decode(index, out, kept) fills out (hunk_bytes) with the hunk, kept
    // a buffer of its own, safe beside the caller's thread; ahead(index)
    // says whether the hunk may be read ahead. hunks is how many there are.
    using Decode = std::function<bool(uint32_t, uint8_t*, std::vector<uint8_t>&)>;
    using Ahead = std::function<bool(uint32_t)>;
    HunkPrefetch(Decode decode, Ahead ahead, std::size_t hunk_bytes, uint32_t hunks,
                 std::size_t window);
    ~HunkPrefetch();
    HunkPrefetch(const HunkPrefetch&) = delete;
    HunkPrefetch& operator=(const HunkPrefetch&) = delete;

    // Reads ahead from index on, unless the run already reaches it.
    void start(uint32_t index);
    // True when the run holds index: waits for it, swaps its bytes into out
    // and sets read_ok to whether it was read. False when it does not.
    bool take(uint32_t index, std::vector<uint8_t>& out, bool& read_ok);

  private:
    struct Slot {
        uint64_t index = UINT64_MAX; // the hunk it holds or is being made
        bool working = false;
        bool ok = false;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> kept; // the thread's buffer of the kept bytes
    };
    static constexpr uint64_t none = UINT64_MAX;

    bool covers(uint64_t index) const;
    void work();

    Decode decode_;
    Ahead ahead_;
    std::size_t hunk_bytes_;
    uint64_t hunks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;
    uint64_t next_ = none; // the next hunk a thread decompresses
    uint64_t wanted_ = 0;  // the first hunk the caller has not taken
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace dos::host::chd
