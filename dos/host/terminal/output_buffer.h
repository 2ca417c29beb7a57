// Standard output gathered in one buffer: bytes go out in the order they
// are put, whenever the buffer is full and whenever the owner flushes. The
// buffer also tells the screen column of what has been put since the last
// CR or LF, which the line editor needs for tabs and for restarting a line:
// worked out when asked, from the bytes still in the buffer, so that
// putting bytes costs no more than copying them.
#pragma once

#include "dos/host/codepage/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dos::host {

inline constexpr std::size_t output_buffer_size = 64 * 1024;
inline constexpr std::size_t kept_line_size = 512;

// What the buffer does when a signal has been noted before a write, and
// when a write fails for good (with its errno), each told the owner's
// context. failed is meant not to return; if it does, the unwritten bytes
// are dropped.
struct WriteHooks {
    void* context;
    void (*signalled)(void* context);
    void (*failed)(void* context, int error);
};

class OutputBuffer {
  public:
    OutputBuffer(int fd, WriteHooks hooks) : fd_(fd), hooks_(hooks) {}

    void put(uint8_t byte);
    [[gnu::always_inline]] void put(std::string_view bytes) {
        const auto* from = reinterpret_cast<const uint8_t*>(bytes.data());
        // Names and line ends: a few fixed-size copies, with room to spare.
        if (bytes.size() <= short_run && short_run < data_.size() - end_) {
            put_short(from, bytes.size());
            return;
        }
        // Most other runs fit with room to spare too: no flush is due.
        if (bytes.size() < data_.size() - end_) {
            std::memcpy(data_.data() + end_, from, bytes.size());
            end_ += bytes.size();
            return;
        }
        put_long(bytes);
    }
    // Everything put so far to the file descriptor, across partial writes,
    // EINTR and EAGAIN. Every write, and every wait for room, gives way to a
    // noted signal: the signalled hook is called before the next write.
    // Safe to call again from that hook: the bytes already written are
    // never written twice.
    void flush();

    // What the reader takes within timeout_ms, for a program that is ending
    // by a signal: never blocks past the time (SIGALRM and the interval
    // timer are its own meanwhile), never calls the hooks, and drops what is
    // left. True when everything went out.
    bool flush_for(int timeout_ms);

    int column() const;
    // The bytes put since the last CR or LF (at most the last
    // kept_line_size of them), for showing the screen line again.
    std::string line_text() const;
    std::size_t pending() const { return end_ - begin_; }
    // The bytes put are UTF-8 from here on: column() counts characters.
    void count_utf8_characters() { utf8_ = true; }

  private:
    static constexpr std::size_t short_run = 16;

    template <std::size_t N> static void copy(uint8_t* to, const uint8_t* from) {
        std::memcpy(to, from, N);
    }
    // A run of at most short_run bytes, where the buffer has room for more:
    // two copies that overlap in the middle, or byte by byte below 4.
    [[gnu::always_inline]] void put_short(const uint8_t* from, std::size_t count) {
        uint8_t* to = data_.data() + end_;
        end_ += count;
        if (count >= 8) {
            copy<8>(to, from);
            copy<8>(to + count - 8, from + count - 8);
        } else if (count >= 4) {
            copy<4>(to, from);
            copy<4>(to + count - 4, from + count - 4);
        } else if (count >= 2) {
            copy<2>(to, from);
            copy<2>(to + count - 2, from + count - 2);
        } else if (count == 1) {
            to[0] = from[0];
        }
    }
    // True when none of the 8 bytes at p is below 20h or 7Fh.
    static bool printable8(const uint8_t* p) {
        uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        constexpr uint64_t ones = 0x0101010101010101;
        constexpr uint64_t highs = ones * 0x80;
        const uint64_t below_blank = (w - ones * 0x20) & ~w & highs;
        const uint64_t x = w ^ (ones * 0x7F);
        const uint64_t delete_byte = (x - ones) & ~x & highs;
        return (below_blank | delete_byte) == 0;
    }
    static int column_after(int column, const uint8_t* bytes, std::size_t count) {
        // Most runs are printable throughout: 8 bytes at a time, the last 8
        // read again where the run is not a multiple of 8.
        std::size_t i = 0;
        while (count - i >= 8 && printable8(bytes + i)) {
            i += 8;
        }
        if (count - i < 8 && count >= 8 && printable8(bytes + count - 8)) {
            return column + static_cast<int>(count);
        }
        column += static_cast<int>(i);
        for (; i < count; ++i) {
            const uint8_t byte = bytes[i];
            // Most bytes are printable and take one column.
            column = byte >= 0x20 && byte != 0x7F ? column + 1 : next_column(column, byte);
        }
        return column;
    }
    void put_long(std::string_view bytes);
    // Where the bytes after the buffer's last CR or LF begin.
    std::size_t line_start() const;
    // The one step that hands bytes to the file descriptor: what write
    // gives.
    std::ptrdiff_t send(const uint8_t* bytes, std::size_t count) const;
    // Waits until the descriptor takes more bytes or a signal is noted.
    void wait_for_room() const;
    // Empties the buffer, keeping the column its bytes end at.
    void reset();

    int fd_;
    WriteHooks hooks_;
    // Left unset: only the bytes put are ever read, and a buffer that is
    // never filled keeps its untouched pages (the machine's lies in zeroed
    // static memory) out of the process.
    std::array<uint8_t, output_buffer_size> data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    int start_column_ = 0;    // where the buffer's first byte goes
    std::string line_before_; // the screen line's bytes already written
    bool utf8_ = false;
};

} // namespace dos::host
