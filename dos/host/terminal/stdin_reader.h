// Standard input read in large chunks and kept until used: the bytes after
// one line stay here for the next, whichever way that line is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos::host {

// Signal: an ending signal was noted; Continued: the process was stopped
// and has been continued.
enum class ReadStatus : uint8_t { Data, EndOfInput, TimedOut, Signal, Continued };

class StdinReader {
  public:
    explicit StdinReader(int fd) : fd_(fd) {}

    const uint8_t* data() const { return buffer_.data() + position_; }
    std::size_t available() const { return buffer_.size() - position_; }
    void consume(std::size_t n) { position_ += n; }

    // Waits up to timeout_ms (-1: without limit) for input and appends what
    // one read gives, or tells the signal that ended the wait.
    ReadStatus fill(int timeout_ms);

    // Appends the bytes already queued, without waiting and whatever
    // signal is noted.
    void take_queued();

  private:
    // One read of up to a chunk, appended; what read gave.
    std::ptrdiff_t read_chunk();

    int fd_;
    std::vector<uint8_t> buffer_;
    std::size_t position_ = 0;
    bool at_end_ = false;
};

} // namespace dos::host
