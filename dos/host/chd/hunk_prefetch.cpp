/*
 * Keeps a window of decoded hunks in a ring of slots, hunk index at index modulo the window.
 * Worker threads claim hunks in rising order under mutex_, decode them with the lock released and
 * mark the slot ready. take swaps the bytes out and moves wanted_ on, which opens the window for
 * the next hunk. Callers and workers wait on the same condition, so each change wakes them all.
 */
#include "dos/host/chd/hunk_prefetch.h"

#include "dos/host/process/quiet_thread.h"

namespace dos::host::chd {

namespace {

constexpr int threads = 2;

} // namespace

HunkPrefetch::HunkPrefetch(Decode decode, Ahead ahead, std::size_t hunk_bytes, uint32_t hunks,
                           std::size_t window)
    : decode_(std::move(decode)), ahead_(std::move(ahead)), hunk_bytes_(hunk_bytes), hunks_(hunks),
      slots_(window) {
    for (int i = 0; i < threads; ++i) {
        std::thread t = quiet_thread([this] { work(); });
        // A thread that did not start is left out; with none at all, start does nothing and take
        // gives false.
        if (t.joinable()) {
            threads_.push_back(std::move(t));
        }
    }
}

HunkPrefetch::~HunkPrefetch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

// Whether index is in the run: held, being made, or to be made in the
// window.
bool HunkPrefetch::covers(uint64_t index) const {
    // Call with mutex_ held. With a window of 4, wanted_ 10 and next_ 12, hunks 12 and 13 are
    // still to be made, 10 and 11 are found in their slots, and 14 is outside.
    return slots_[index % slots_.size()].index == index ||
           (next_ != none && index >= next_ && index < wanted_ + slots_.size());
}

void HunkPrefetch::start(uint32_t index) {
    if (threads_.empty()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (covers(index)) {
            return;
        }
        next_ = index;
        wanted_ = index;
    }
    changed_.notify_all();
}

bool HunkPrefetch::take(uint32_t index, std::vector<uint8_t>& out, bool& read_ok) {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[index % slots_.size()];
    // The second condition ends the wait when the run stops short of index, which would otherwise
    // never arrive.
    changed_.wait(lock, [&] { return (slot.index == index && !slot.working) || !covers(index); });
    if (slot.index != index || slot.working) {
        return false;
    }
    // The caller's old buffer stays in the slot, so its memory serves a later hunk.
    out.swap(slot.bytes);
    read_ok = slot.ok;
    slot.index = none;
    wanted_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    return true;
}

void HunkPrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The next hunk of the run, in the window, whose place no thread
        // is still filling.
        changed_.wait(lock, [this] {
            return stop_ || (next_ != none && next_ < wanted_ + slots_.size() &&
                             !slots_[next_ % slots_.size()].working);
        });
        if (stop_) {
            return;
        }
        const uint64_t index = next_;
        // ahead_ runs with mutex_ held, so it must not call start or take.
        if (index >= hunks_ || !ahead_(static_cast<uint32_t>(index))) {
            next_ = none; // the run ends here
            changed_.notify_all();
            continue;
        }
        // Claiming the hunk and marking its slot before the unlock keeps the other thread off
        // both.
        ++next_;
        Slot& slot = slots_[index % slots_.size()];
        slot.index = index;
        slot.working = true;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> kept;
        bytes.swap(slot.bytes);
        kept.swap(slot.kept);
        lock.unlock();
        bytes.resize(hunk_bytes_);
        const bool ok = decode_(static_cast<uint32_t>(index), bytes.data(), kept);
        lock.lock();
        slot.bytes.swap(bytes);
        slot.kept.swap(kept);
        slot.ok = ok;
        slot.working = false;
        changed_.notify_all();
    }
}

} // namespace dos::host::chd
