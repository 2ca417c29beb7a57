/*
 * Feeds byte strings to decode_key and checks which key comes out and how many bytes it takes from
 * the front. One parameterized test runs over four tables: plain bytes, ESC [ sequences, ESC O
 * sequences, and sequences that are unknown or cut off. Each row is a single call on a fresh
 * buffer, so what the decoder leaves behind shows only in the used count.
 */
#include "dos/host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::decode_key;
using dos::host::KeyName;

// One call and its result. A used of 0 means the bytes so far do not settle the key and the caller
// has to wait for more.
struct Case {
    std::string bytes;
    bool complete; // no more bytes will come
    KeyName name;
    uint8_t byte; // for KeyName::Byte
    std::size_t used;
};

// GoogleTest calls this to show a failing row; ESC is spelled out because the raw byte would upset
// the terminal.
void PrintTo(const Case& c, std::ostream* os) {
    for (char ch : c.bytes) {
        *os << (ch == 0x1B ? std::string("ESC") : std::string(1, ch)) << ' ';
    }
    *os << (c.complete ? "(complete)" : "(more may come)");
}

class KeyDecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, KeyAndBytesTaken) {
    const Case& c = GetParam();
    const auto decoded =
        decode_key(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.complete);
    EXPECT_EQ(decoded.used, c.used);
    // With nothing used there is no key yet, so the name and byte in such rows are fillers and are
    // not compared.
    if (c.used != 0) {
        EXPECT_EQ(decoded.key.name, c.name);
        if (c.name == KeyName::Byte) {
            EXPECT_EQ(decoded.key.byte, c.byte);
        }
    }
}

// Bytes above 7Fh come out one at a time: C3 A9 gives C3 and leaves A9 for the next call. The
// literal before "3" is split because a hex escape would otherwise swallow the digit.
const Case plain_cases[] = {
    {"a", false, KeyName::Byte, 'a', 1},
    {"ab", false, KeyName::Byte, 'a', 1},
    {"\r", false, KeyName::Byte, '\r', 1},
    {"\x7f", false, KeyName::Byte, 0x7F, 1},
    {"\xc3\xa9", false, KeyName::Byte, 0xC3, 1},
    // A lone ESC waits for what may follow, then is the Esc key.
    {"\x1b", false, KeyName::Byte, 0, 0},
    {"\x1b", true, KeyName::Byte, 0x1B, 1},
    // ESC before a byte that starts no sequence: the Esc key alone.
    {"\x1b"
     "3",
     false, KeyName::Byte, 0x1B, 1},
    {"\x1b\x1b[A", false, KeyName::Byte, 0x1B, 1},
};
INSTANTIATE_TEST_SUITE_P(Plain, KeyDecoderCases, ::testing::ValuesIn(plain_cases));

// Modifiers are accepted but not reported: ESC [ 1 ; 5 C is plain Right and takes all 6 bytes. The
// numbers before ~ have gaps, as 15 is F5 but 17 is F6, so they cannot be turned into keys by one
// subtraction.
const Case csi_cases[] = {
    {"\x1b[A", false, KeyName::Up, 0, 3},
    {"\x1b[B", false, KeyName::Down, 0, 3},
    {"\x1b[C", false, KeyName::Right, 0, 3},
    {"\x1b[D", false, KeyName::Left, 0, 3},
    {"\x1b[H", false, KeyName::Home, 0, 3},
    {"\x1b[F", false, KeyName::End, 0, 3},
    {"\x1b[Cxyz", false, KeyName::Right, 0, 3},
    {"\x1b[1;5C", false, KeyName::Right, 0, 6},
    {"\x1b[1;2D", false, KeyName::Left, 0, 6},
    {"\x1b[1;3P", false, KeyName::F1, 0, 6},
    {"\x1b[1;2S", false, KeyName::F4, 0, 6},
    {"\x1b[1~", false, KeyName::Home, 0, 4},
    {"\x1b[2~", false, KeyName::Insert, 0, 4},
    {"\x1b[3~", false, KeyName::Delete, 0, 4},
    {"\x1b[3;5~", false, KeyName::Delete, 0, 6},
    {"\x1b[4~", false, KeyName::End, 0, 4},
    {"\x1b[5~", false, KeyName::PageUp, 0, 4},
    {"\x1b[6~", false, KeyName::PageDown, 0, 4},
    {"\x1b[11~", false, KeyName::F1, 0, 5},
    {"\x1b[12~", false, KeyName::F2, 0, 5},
    {"\x1b[13~", false, KeyName::F3, 0, 5},
    {"\x1b[14~", false, KeyName::F4, 0, 5},
    {"\x1b[15~", false, KeyName::F5, 0, 5},
    {"\x1b[15;2~", false, KeyName::F5, 0, 7},
    {"\x1b[17~", false, KeyName::F6, 0, 5},
    {"\x1b[18~", false, KeyName::F7, 0, 5},
    {"\x1b[21~", false, KeyName::F10, 0, 5},
    {"\x1b[24~", false, KeyName::F12, 0, 5},
    // rxvt ends modified keys in ^, $ or @.
    {"\x1b[2^", false, KeyName::Insert, 0, 4},
    {"\x1b[13$", false, KeyName::F3, 0, 5},
    // The Linux console's F1 to F5.
    {"\x1b[[A", false, KeyName::F1, 0, 4},
    {"\x1b[[C", false, KeyName::F3, 0, 4},
    {"\x1b[[E", false, KeyName::F5, 0, 4},
    {"\x1b[[Z", false, KeyName::Unknown, 0, 4},
};
INSTANTIATE_TEST_SUITE_P(Csi, KeyDecoderCases, ::testing::ValuesIn(csi_cases));

// Parameters may stand before the final letter here too, and case matters: P is F1 while p is
// Unknown.
const Case ss3_cases[] = {
    {"\x1bOP", false, KeyName::F1, 0, 3},      {"\x1bOQ", false, KeyName::F2, 0, 3},
    {"\x1bOR", false, KeyName::F3, 0, 3},      {"\x1bOS", false, KeyName::F4, 0, 3},
    {"\x1bOA", false, KeyName::Up, 0, 3},      {"\x1bOC", false, KeyName::Right, 0, 3},
    {"\x1bOD", false, KeyName::Left, 0, 3},    {"\x1bOH", false, KeyName::Home, 0, 3},
    {"\x1bO2R", false, KeyName::F3, 0, 4},     {"\x1bO1;5R", false, KeyName::F3, 0, 6},
    {"\x1bOp", false, KeyName::Unknown, 0, 3},
};
INSTANTIATE_TEST_SUITE_P(Ss3, KeyDecoderCases, ::testing::ValuesIn(ss3_cases));

// Rows that differ only in the complete flag show both ends of a cut-off sequence: 0 bytes used
// while more may come, all of them once none will. In the runaway row the 42 bytes are ESC, [ and
// forty digits, dropped although more could follow.
const Case unknown_cases[] = {
    // Taken whole, whatever their length.
    {"\x1b[99~", false, KeyName::Unknown, 0, 5},
    {"\x1b[~", false, KeyName::Unknown, 0, 3},
    {"\x1b[Z", false, KeyName::Unknown, 0, 3},
    {"\x1b[<0;12;5M", false, KeyName::Unknown, 0, 10},
    {"\x1b[?1;2c", false, KeyName::Unknown, 0, 7},
    {"\x1b[1 q", false, KeyName::Unknown, 0, 5},
    {"\x1b[200~", false, KeyName::Unknown, 0, 6},
    // Cut off: more is awaited, and once none comes the start is dropped.
    {"\x1b[", false, KeyName::Unknown, 0, 0},
    {"\x1b[", true, KeyName::Unknown, 0, 2},
    {"\x1b[1;5", false, KeyName::Unknown, 0, 0},
    {"\x1b[1;5", true, KeyName::Unknown, 0, 5},
    {"\x1bO", false, KeyName::Unknown, 0, 0},
    {"\x1bO", true, KeyName::Unknown, 0, 2},
    {"\x1b[[", false, KeyName::Unknown, 0, 0},
    {"\x1b[[", true, KeyName::Unknown, 0, 3},
    // A byte that has no place in a sequence ends it; the byte stays.
    {"\x1b[1\r", false, KeyName::Unknown, 0, 3},
    {"\x1b[\x03", false, KeyName::Unknown, 0, 2},
    // A runaway sequence is dropped once it is too long to be a key.
    {"\x1b[" + std::string(40, '1'), false, KeyName::Unknown, 0, 42},
};
INSTANTIATE_TEST_SUITE_P(Unknown, KeyDecoderCases, ::testing::ValuesIn(unknown_cases));

} // namespace
