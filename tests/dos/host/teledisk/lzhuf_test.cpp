/*
 * Round-trips byte strings through the test compressor in lzhuf_writer and the expander under
 * test, then checks the expander's output limit. The compressor is the only source of input, so a
 * failure can lie in either half of the pair. The expanded helper records a failed expansion but
 * still returns the bytes it got, so the comparison that follows runs too.
 */
#include "dos/host/teledisk/lzhuf.h"

#include "tests/e2e/drives/lzhuf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::lzhuf::expand;

std::string expanded(const std::string& compressed, std::size_t limit = 1 << 24) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(
        expand(reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size(), out, limit));
    return {out.begin(), out.end()};
}

std::string noise(std::size_t size, uint32_t seed) {
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        // The 32-bit seed wraps, and bits 16 to 23 make the byte, so a given seed repeats the same
        // bytes in each run.
        seed = seed * 1103515245 + 12345;
        s += static_cast<char>(seed >> 16);
    }
    return s;
}

TEST(Lzhuf, WhatTheWriterCompressesExpandsToItAgain) {
    std::string text;
    for (int i = 0; i < 9000; ++i) {
        text += "record " + std::to_string(i % 977) + " of the track\r\n";
    }
    std::string sectors;
    for (int i = 0; i < 40; ++i) {
        sectors += std::string(512, static_cast<char>(i)) + noise(300, static_cast<uint32_t>(i));
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one byte", "x"},
        {"spaces, as the window starts", std::string(5000, ' ')},
        {"a long run: matches that overlap themselves", std::string(100000, '\0')},
        {"text: more than 8000h symbols, so the tree is rebuilt", text},
        {"noise: literals of every value", noise(70000, 7)},
        {"sectors of fill and noise: distances across the whole window", sectors},
    };
    for (const auto& c : cases) {
        const std::string compressed = lzhuf_writer::compress(c.bytes);
        EXPECT_EQ(expanded(compressed), c.bytes) << c.what;
        if (c.bytes.size() > 4096) {
            // Only the noise label begins with 'n', so that case may grow to just under twice its
            // size; other inputs above 4096 bytes must shrink. A new label's first letter picks
            // its bound.
            EXPECT_LT(compressed.size(), c.bytes.size() * (c.what[0] == 'n' ? 2 : 1)) << c.what;
        }
    }
}

TEST(Lzhuf, AStreamThatExpandsPastTheLimitIsRefused) {
    const std::string compressed = lzhuf_writer::compress(std::string(10000, 'a'));
    std::vector<uint8_t> out;
    EXPECT_FALSE(
        expand(reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size(), out, 9999));
    // The limit is inclusive: 10000 bytes fit in 10000 but not in 9999. The vector is reused, so
    // nothing from the refused call may remain in its size.
    EXPECT_TRUE(
        expand(reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size(), out, 10000));
    EXPECT_EQ(out.size(), 10000U);
}

} // namespace
