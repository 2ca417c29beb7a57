/*
 * Runs the format scanner and its character reader without a console. The scanner reports through
 * a FormatSink, here four functions that work on one global record, its position and a trace.
 * scan() resets those globals, opens a format, asks for a number of data descriptors and then
 * closes the statement as if no items were left. The tables compare the trace, the finished
 * records and the state left behind. The last tests call the opening and reading functions
 * directly.
 */
#include "console/format/format_reader.h"
#include "console/format/format_scanner.h"
#include "console/format/format_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A record model for the scanner alone: characters go in at the position,
// blanks fill any gap, and "|" in the trace marks each record ended.
std::string record;
// Counts from 0 and may lie beyond the end of the record after a tab to the right; the gap is
// filled only when a character is put there.
uint16_t position = 0;
std::string trace;
std::vector<std::string> records;

void model_put(const uint8_t* chars, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        // Here position is at or past the end, so resize can only lengthen the record. With "AB"
        // and position 5 it adds three blanks before the character, giving "AB   x". Below the
        // end, the old character is overwritten and the rest stays.
        if (position >= record.size()) {
            record.resize(position, ' ');
            record.push_back(static_cast<char>(chars[i]));
        } else {
            record[position] = static_cast<char>(chars[i]);
        }
        ++position;
    }
}

void model_end_record() {
    records.push_back(record);
    record.clear();
    position = 0;
    trace += '|';
}

uint16_t model_position() {
    return position;
}

// Moves without touching the record, so a tab with nothing put after it neither cuts nor pads the
// text.
void model_set_position(uint16_t p) {
    position = p;
}

constexpr FormatSink model{model_put, model_end_record, model_position, model_set_position};

struct Scan {
    std::string trace;                // descriptors returned, "|" per record ended
    std::vector<std::string> records; // the last one still open
    FormatState state;                // after the close
};

// Opens the format, asks for items descriptors, then closes.
Scan scan(const std::string& format, int items) {
    // The model is shared by all scans, so it must be emptied before the scanner puts its first
    // character.
    record.clear();
    position = 0;
    trace.clear();
    records.clear();
    FormatState state = opening_state(
        {reinterpret_cast<const uint8_t*>(format.data()), static_cast<uint16_t>(format.size())},
        FormatDirection::Output);
    open_format(state);
    for (int i = 0; i < items; ++i) {
        trace += static_cast<char>(next_descriptor(state, model));
    }
    // Stands for the end of the item list and must come before the last request. With
    // items_pending false a ":" ends the scan: "(I1,:,'X',I1)" gives "I/:" after one item, but
    // "II/)" when a second item was asked for.
    state.items_pending = false;
    state.data_seen = false;
    // Separates what the items received from what the close returned. A "/" in the format never
    // shows up as this mark; it appears as "|".
    trace += '/';
    trace += static_cast<char>(next_descriptor(state, model));
    // The open record is added even when empty, so there is one more record than there are "|"
    // marks in the trace.
    records.push_back(record);
    return Scan{trace, records, state};
}

TEST(FormatScanner, DescriptorsAndRecords) {
    struct Case {
        std::string format;
        int items;
        std::string trace;
        std::vector<std::string> records;
    };
    // Data descriptors put nothing into the record, so only literals and X blanks appear:
    // "(1X,A9,I2,'/',I2,'/1985')" leaves " //1985". With no items the whole format runs in the
    // close, which is why "/" comes first in those traces. Blanks inside a number are skipped, so
    // "1 2X" gives twelve blanks, and "$" is returned as the same descriptor as "\".
    const std::vector<Case> cases = {
        {"(1X,'THE TIME IS ',I2,':',I2,':',I2,'.',I2)", 4, "IIII/)", {" THE TIME IS ::."}},
        {"(1X,A9,I2,'/',I2,'/1985')", 3, "AII/)", {" //1985"}},
        {"(A\\)", 1, "A/\\", {""}},
        {"(A$)", 1, "A/\\", {""}},
        {"( 1x , i 2 )", 1, "I/)", {" "}},
        {"(1 2X,I1)", 1, "I/)", {"            "}},
        {"('DON''T')", 0, "/)", {"DON'T"}},
        {"('a b''')", 0, "/)", {"a b'"}},
        {"('')", 0, "/)", {""}},
        {"(3HA'B,2Hxy)", 0, "/)", {"A'Bxy"}},
        {"(0X,'A',0H,'Q')", 0, "/)", {"AQ"}},
        // The close stops at the next data descriptor.
        {"(I2,' AND ',I2)", 1, "I/I", {" AND "}},
        {"(3I2,'X')", 1, "I/I", {""}},
        {"(3I2,'X')", 3, "III/)", {"X"}},
        // ":" ends the statement only when no items remain.
        {"(I1,:,'X',I1)", 1, "I/:", {""}},
        {"(I1,:,'X',I1)", 2, "II/)", {"X"}},
        // Groups and their repeats.
        {"(2('<',I1,'>'),'E')", 2, "II/)", {"<><>E"}},
        {"(2('<',2(I1,'.'),'>'))", 4, "IIII/)", {"<..><..>"}},
        {"((((((((I1))))))))", 1, "I/)", {""}},
        // "/" ends a record and the next one begins.
        {"('A',/,'B',//'C')", 0, "/|||)", {"A", "B", "", "C"}},
        // Descriptors returned like data descriptors.
        {"(F8.3,E10.4,E10.4E3,G7.2,G7.2E1,D9.1,L3)", 7, "FEEGGDL/)", {""}},
        {"(8R)", 0, "/R", {""}},
        {"(R,'X')", 1, "R/)", {"X"}},
        // Recognised and passed over.
        {"(SP,S,SS,BN,BZ,2P,-3P,+4P,0P,'.')", 0, "/)", {"."}},
    };
    for (const Case& c : cases) {
        const Scan s = scan(c.format, c.items);
        EXPECT_EQ(s.trace, c.trace) << c.format;
        EXPECT_EQ(s.records, c.records) << c.format;
    }
}

TEST(FormatScanner, RevertsIntoANewRecord) {
    struct Case {
        std::string format;
        int items;
        std::string trace;
        std::vector<std::string> records;
    };
    // Asking for another item at the final ")" ends the record and goes back. In
    // "('S',I1,2('<',I1),'E')" the first record serves three items and reads "S<<E". The scan then
    // resumes at the repeated group, not at 'S', so the next two records serve two items each and
    // read "<<E": 3 + 2 + 2 = 7 items.
    const std::vector<Case> cases = {
        // No group: just after the opening "(".
        {"('[',I1,']')", 3, "I|I|I/)", {"[]", "[]", "[]"}},
        // The last level-2 group that closes with a data descriptor in it,
        // with its repeat count.
        {"('S',I1,2('<',I1),'E')", 7, "III|II|II/)", {"S<<E", "<<E", "<<E"}},
        {"('S',I1,('a',I1),('b',I1),'E')", 5, "III|I|I/)", {"SabE", "bE", "bE"}},
        {"('S',I1,('a'),('b',I1),'E')", 4, "II|I|I/)", {"SabE", "bE", "bE"}},
        // A level-3 data descriptor counts for its level-2 group.
        {"(I1,('a',('b',I1)),'E')", 3, "II|I/)", {"abE", "abE"}},
    };
    for (const Case& c : cases) {
        const Scan s = scan(c.format, c.items);
        EXPECT_EQ(s.trace, c.trace) << c.format;
        EXPECT_EQ(s.records, c.records) << c.format;
    }
}

TEST(FormatScanner, TabsMoveTheRecordPosition) {
    struct Case {
        std::string format;
        std::string record;
    };
    // T counts columns from 1, so T3 replaces the "C" of "ABCDEF", and T0 acts like T1. TL2 goes
    // from position 6 back to 4 and replaces the "E"; TL9 stops at the first column. TR3 after
    // "AB" leaves three blanks, and blanks within "t r 1 0" do not matter.
    const std::vector<Case> cases = {
        {"('ABCDEF',T3,'x')", "ABxDEF"},  {"('ABCDEF',T1,'x')", "xBCDEF"},
        {"('ABCDEF',T0,'x')", "xBCDEF"},  {"('ABCDEF',TL2,'x')", "ABCDxF"},
        {"('ABCDEF',TL9,'x')", "xBCDEF"}, {"('AB',TR3,'x')", "AB   x"},
        {"('AB',T6,'x')", "AB   x"},      {"('AB',t r 1 0,'x')", "AB          x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.format, 0).records, std::vector<std::string>{c.record}) << c.format;
    }
}

TEST(FormatScanner, FieldsOfTheDescriptors) {
    struct Case {
        std::string format;
        uint16_t width;
        // Tells "A9" from a plain "A", whose width of 0 means none was written. It stays false for
        // I, F, E, G and L, although their width is set.
        bool width_given;
        // Takes the number after the point for F, E and G as well as for I: 4 in "E10.4E3".
        uint16_t minimum_digits;
        // Stays 2 unless the descriptor ends with its own E part.
        uint16_t exponent_digits;
        bool plus_signs;
        int16_t scale_factor;
        // Stays 10 unless a number stands before R. "(2R,R)" gives 2 because the close already
        // returns at the first R.
        uint16_t radix;
    };
    // Each format ends at the descriptor the close returns.
    const std::vector<Case> cases = {
        {"(I7)", 7, false, 0, 2, false, 0, 10},      {"(i 1 2 . 3)", 12, false, 3, 2, false, 0, 10},
        {"(A)", 0, false, 0, 2, false, 0, 10},       {"(A9)", 9, true, 0, 2, false, 0, 10},
        {"(SP,I2)", 2, false, 0, 2, true, 0, 10},    {"(SP,SS,I2)", 2, false, 0, 2, false, 0, 10},
        {"(SP,S,I2)", 2, false, 0, 2, false, 0, 10}, {"(sp,I2)", 2, false, 0, 2, true, 0, 10},
        {"(2P,I2)", 2, false, 0, 2, false, 2, 10},   {"(-3P,I2)", 2, false, 0, 2, false, -3, 10},
        {"(+4P,I2)", 2, false, 0, 2, false, 4, 10},  {"(16R)", 0, false, 0, 2, false, 0, 16},
        {"(2R,R)", 0, false, 0, 2, false, 0, 2},     {"(R)", 0, false, 0, 2, false, 0, 10},
        {"(F8.3)", 8, false, 3, 2, false, 0, 10},    {"(E10.4E3)", 10, false, 4, 3, false, 0, 10},
        {"(G7.2E1)", 7, false, 2, 1, false, 0, 10},  {"(L3)", 3, false, 0, 2, false, 0, 10},
    };
    for (const Case& c : cases) {
        const FormatState s = scan(c.format, 0).state;
        EXPECT_EQ(s.width, c.width) << c.format;
        EXPECT_EQ(s.width_given, c.width_given) << c.format;
        EXPECT_EQ(s.minimum_digits, c.minimum_digits) << c.format;
        EXPECT_EQ(s.exponent_digits, c.exponent_digits) << c.format;
        EXPECT_EQ(s.plus_signs, c.plus_signs) << c.format;
        EXPECT_EQ(s.scale_factor, c.scale_factor) << c.format;
        EXPECT_EQ(s.radix, c.radix) << c.format;
    }
}

TEST(FormatScanner, OpeningState) {
    const std::string text = "  (I2)";
    FormatState s = opening_state(
        {reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())},
        FormatDirection::Output);
    // Positions in the format count from 1, so this is the first of the two leading blanks.
    EXPECT_EQ(s.position, 1);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.group_repeat[1], 1);
    EXPECT_EQ(s.reversion_count, 1);
    EXPECT_EQ(s.reversion_level, 1);
    EXPECT_EQ(s.descriptor, 0);
    EXPECT_EQ(s.repeat_left, 1);
    EXPECT_FALSE(s.width_given);
    EXPECT_EQ(s.minimum_digits, 0);
    EXPECT_EQ(s.exponent_digits, 2);
    EXPECT_FALSE(s.plus_signs);
    EXPECT_EQ(s.scale_factor, 0);
    EXPECT_EQ(s.radix, 10);
    EXPECT_FALSE(s.data_seen);
    EXPECT_TRUE(s.items_pending);
    open_format(s);
    // The "(" is the third character, so the scan continues at the "I", the fourth.
    EXPECT_EQ(s.position, 4);
    EXPECT_EQ(s.group_start[1], 4);
    // Until a group has closed with a data descriptor in it, reversion leads back to just after
    // the opening "(".
    EXPECT_EQ(s.reversion_position, 4);
}

TEST(FormatReader, TokensAndNumbers) {
    const std::string text = " a\tb 1 2 3x'q";
    FormatState s = opening_state(
        {reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())},
        FormatDirection::Output);
    // token_read skips blanks and gives letters in upper case, but a tab is returned like any
    // other character. raw_read does neither, which keeps literals as written.
    EXPECT_EQ(token_read(s), 'A');
    EXPECT_EQ(token_read(s), '\t');
    EXPECT_EQ(raw_read(s), 'b');
    // Digits are gathered across blanks until the "x" shows that the number has ended.
    EXPECT_EQ(number_follows(s), std::optional<uint16_t>{123});
    EXPECT_EQ(s.position, 11); // put back onto the x
    // Without a digit nothing is consumed: the "x" is still there for the next read.
    EXPECT_EQ(number_follows(s), std::nullopt);
    EXPECT_EQ(token_read(s), 'X');
    EXPECT_EQ(raw_read(s), '\'');
    EXPECT_EQ(raw_read(s), 'q');
}

TEST(FormatReader, NumbersKeepSixteenBits) {
    const std::string text = "65537,";
    FormatState s = opening_state(
        {reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())},
        FormatDirection::Output);
    // 65537 - 65536 = 1. The digits that overflow are still consumed, so the comma comes next.
    EXPECT_EQ(number_follows(s), std::optional<uint16_t>{1});
    EXPECT_EQ(token_read(s), ',');
}

} // namespace
