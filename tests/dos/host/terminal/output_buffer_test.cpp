/*
 * Checks OutputBuffer against a real temporary file: when bytes reach the descriptor, and how the
 * buffer follows the screen column and the current line's text. Bytes wait in the buffer until
 * flush is called or 64 KiB have gathered. The column and line text follow what was put, not what
 * was written, so a flush leaves them as they are. The tests read the file back through Sink to
 * see what has been written so far.
 */
#include "dos/host/terminal/output_buffer.h"

#include "dos/host/drives/host_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using dos::host::OutputBuffer;
using dos::host::WriteHooks;

struct WriteFailed {
    int error;
};

// Given to the buffer as its failure hook, so a failed write ends the test with an exception
// instead of passing unnoticed.
void throw_failure(void*, int error) {
    throw WriteFailed{error};
}

// A temporary file to write into and read back.
class Sink {
  public:
    // The file from tmpfile has no name to clean up and is removed when closed.
    Sink() : file_(std::tmpfile()) {}
    ~Sink() { std::fclose(file_); }
    // A copy would close the same FILE twice.
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    // The descriptor still belongs to the Sink. The tests declare the Sink before the buffer, so
    // it is destroyed after it and the descriptor stays open for the buffer's whole life.
    int fd() const { return fileno(file_); }
    std::string contents() const {
        std::string all;
        char chunk[4096];
        uint64_t at = 0;
        for (;;) {
            const std::ptrdiff_t got = dos::host::read_file_at(fd(), chunk, sizeof chunk, at);
            // Zero is the end of the file and a negative result an error; both end the loop with
            // what was read so far.
            if (got <= 0) {
                return all;
            }
            all.append(chunk, static_cast<std::size_t>(got));
            at += static_cast<uint64_t>(got);
        }
    }

  private:
    std::FILE* file_;
};

TEST(HostOutputBuffer, HoldsBytesUntilFlushedThenWritesThemInOrder) {
    Sink sink;
    auto out =
        std::make_unique<OutputBuffer>(sink.fd(), WriteHooks{nullptr, nullptr, throw_failure});
    out->put('A');
    out->put(std::string_view("BC$\r\n"));
    out->put(0x00);
    EXPECT_EQ(sink.contents(), "");
    // One byte, then five, then the zero byte, which counts like the others.
    EXPECT_EQ(out->pending(), 7u);
    out->flush();
    EXPECT_EQ(sink.contents(), std::string("ABC$\r\n\0", 7));
    EXPECT_EQ(out->pending(), 0u);
    // Flushing an empty buffer must not write the earlier bytes again.
    out->flush();
    EXPECT_EQ(sink.contents(), std::string("ABC$\r\n\0", 7));
}

TEST(HostOutputBuffer, WritesWhenItHolds64KiB) {
    Sink sink;
    auto out =
        std::make_unique<OutputBuffer>(sink.fd(), WriteHooks{nullptr, nullptr, throw_failure});
    // One byte short of the limit stays in memory. The 'y' makes it 65536 and sends the whole
    // block out at once, while the 'z' begins a new one and waits for the flush.
    const std::string first(64 * 1024 - 1, 'x');
    out->put(first);
    EXPECT_EQ(sink.contents().size(), 0u);
    out->put('y');
    EXPECT_EQ(sink.contents(), first + "y");
    out->put('z');
    EXPECT_EQ(sink.contents().size(), 64u * 1024);
    out->flush();
    EXPECT_EQ(sink.contents(), first + "yz");
}

TEST(HostOutputBuffer, FollowsTheColumnSinceTheLastLineEnd) {
    Sink sink;
    auto out =
        std::make_unique<OutputBuffer>(sink.fd(), WriteHooks{nullptr, nullptr, throw_failure});
    EXPECT_EQ(out->column(), 0);
    out->put(std::string_view("DRIVE NUMBER"));
    EXPECT_EQ(out->column(), 12);
    out->flush();
    EXPECT_EQ(out->column(), 12);
    out->put(std::string_view("\r\nab"));
    EXPECT_EQ(out->column(), 2);
}

TEST(HostOutputBuffer, KeepsTheScreenLineAcrossFlushes) {
    Sink sink;
    auto out =
        std::make_unique<OutputBuffer>(sink.fd(), WriteHooks{nullptr, nullptr, throw_failure});
    EXPECT_EQ(out->line_text(), "");
    out->put(std::string_view("LETTER   TXT\r\n\r\nDRIVE"));
    out->flush();
    out->put(std::string_view(" NUM"));
    out->flush();
    out->put(std::string_view("BER"));
    EXPECT_EQ(out->line_text(), "DRIVE NUMBER");
    // A carriage return alone empties the line, without waiting for a line feed.
    out->put(std::string_view("\r"));
    EXPECT_EQ(out->line_text(), "");
    // A line without end is kept only as far as its last bytes.
    out->put(std::string(dos::host::kept_line_size + 10, 'x'));
    out->flush();
    EXPECT_EQ(out->line_text(), std::string(dos::host::kept_line_size, 'x'));
}

TEST(HostOutputBuffer, ColumnAfterARunIsTheColumnByteByByte) {
    // Runs of every length up to 20, with one byte of each kind at every
    // place (or none), against the column one byte at a time.
    for (std::size_t length = 0; length <= 20; ++length) {
        for (uint8_t odd :
             {uint8_t{'x'}, uint8_t{0x00}, uint8_t{0x1F}, uint8_t{0x7F}, uint8_t{'\t'},
              uint8_t{'\b'}, uint8_t{'\r'}, uint8_t{0x80}, uint8_t{0xFF}}) {
            // When place equals length, no byte is replaced and the run is plain letters.
            for (std::size_t place = 0; place <= length; ++place) {
                std::string run(length, 'a');
                if (place < length) {
                    run[place] = static_cast<char>(odd);
                }
                Sink sink;
                auto out = std::make_unique<OutputBuffer>(
                    sink.fd(), WriteHooks{nullptr, nullptr, throw_failure});
                // Starting from column 3 lets tabs, backspaces and carriage returns show their
                // effect even as the first byte of a run. For the run "a", tab, "a" the column
                // goes 3, 4, 8, 9.
                out->put(std::string_view("abc"));
                out->put(run);
                int expected = 3;
                for (char c : run) {
                    expected = dos::host::next_column(expected, static_cast<uint8_t>(c));
                }
                EXPECT_EQ(out->column(), expected) << length << " " << int(odd) << " " << place;
            }
        }
    }
}

TEST(HostOutputBuffer, NextColumn) {
    struct Case {
        int column;
        uint8_t byte;
        int next;
    };
    // A tab moves to the next multiple of 8, so 7 gives 8 but 8 gives 16. Backspace stops at
    // column 0, the other control bytes and 7Fh leave the column alone, and E9h advances it like a
    // letter.
    for (const Case& c : {Case{0, 'a', 1}, Case{12, ' ', 13}, Case{5, 0xE9, 6}, Case{7, '\r', 0},
                          Case{7, '\n', 0}, Case{0, '\t', 8}, Case{7, '\t', 8}, Case{8, '\t', 16},
                          Case{12, '\t', 16}, Case{3, '\b', 2}, Case{0, '\b', 0}, Case{4, 0x07, 4},
                          Case{4, 0x1B, 4}, Case{4, 0x7F, 4}}) {
        EXPECT_EQ(dos::host::next_column(c.column, c.byte), c.next)
            << c.column << " " << int(c.byte);
    }
}

} // namespace
