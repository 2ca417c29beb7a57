/*
 * Runs list_drive against a fake DOS machine and checks the text it prints and the buffers it
 * leaves behind. The fixture fills drives 1 and 3, and its list helper empties the machine's
 * output before each call, so a result holds the text of one call only. Some tests replace a
 * drive's entries first, and three look at search_fcb, search_dta or the count of searches
 * afterwards.
 */
#include "drivelist/list_drive.h"
#include "tests/support/fake_machine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ListDrive : public ::testing::Test {
  protected:
    ListDrive() {
        machine.add_file(3, "LETTER  TXT");
        machine.add_file(3, "SECRET  DAT", 0x22); // hidden
        machine.add_file(3, "PAYROLL DAT", 0x21); // read-only counts as ordinary
        machine.add_file(3, "SUBDIR     ", 0x10);
        machine.add_file(3, "README     ");
        machine.add_file(3, "IO      SYS", 0x24); // system
        machine.add_file(3, "VOLUME     ", 0x08);
        machine.add_file(1, "A       COM");
    }

    std::string list(int16_t drive) {
        machine.output.clear();
        list_drive(&drive);
        return machine.output;
    }

    fake::FakeMachine machine;
};

const std::string drive_c = "LETTER   TXT\r\nPAYROLL  DAT\r\nREADME      \r\n\r\n";

TEST_F(ListDrive, ListsOrdinaryFilesAsTwelveCharacterLines) {
    EXPECT_EQ(list(3), drive_c);
}

TEST_F(ListDrive, OnlyTheLowEightBitsNameTheDrive) {
    struct Case {
        int16_t drive;
        std::string expected;
    };
    // 257 is 0x0101 and keeps 1, 256 keeps 0, and -1 and 255 both keep 0xFF.
    const Case cases[] = {
        {1, "A        COM\r\n\r\n"},
        {257, "A        COM\r\n\r\n"},
        {0, drive_c}, // the default drive
        {256, drive_c},
        {2, "\r\n"}, // no drive B here
        {26, "\r\n"},
        {255, "\r\n"},
        {-1, "\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list(c.drive), c.expected) << "drive number " << c.drive;
    }
}

TEST_F(ListDrive, DriveByteIsTheLowBitsAndPatternStaysWild) {
    list(0x1203);
    // Storing all 16 bits of 0x1203 would put 0x12 into byte 1, over the first character of the
    // pattern.
    EXPECT_EQ(search_fcb[0], 0x03);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(search_fcb[i], '?');
    }
}

TEST_F(ListDrive, NameWithDollarIsCutThere) {
    // Printing stops at the $, so the rest of the name is lost, but the line end still follows.
    machine.drives[4] = {fake::entry("A$B     TXT"), fake::entry("ONE        ")};
    EXPECT_EQ(list(4), "A\r\nONE         \r\n\r\n");
}

TEST_F(ListDrive, ShortNamesArePaddedWithBlanks) {
    machine.drives[5] = {fake::entry("X       Y  ")};
    EXPECT_EQ(list(5), "X        Y  \r\n\r\n");
}

TEST_F(ListDrive, EmptyOrHiddenOnlyDirectoryGivesOnlyTheEmptyLine) {
    machine.drives[4] = {fake::entry("HIDDEN     ", 0x02), fake::entry("DIR        ", 0x10)};
    machine.drives[5] = {};
    EXPECT_EQ(list(4), "\r\n");
    EXPECT_EQ(list(5), "\r\n");
}

TEST_F(ListDrive, EveryCallStartsAFreshSearchAndSetsTheTransferArea) {
    const std::string first = list(3);
    // Takes the transfer area away, so the last check holds only if the second call sets it again.
    machine.set_dta(nullptr);
    const std::string second = list(3);
    EXPECT_EQ(first, drive_c);
    EXPECT_EQ(second, drive_c);
    EXPECT_EQ(machine.searches_started, 2);
    EXPECT_EQ(machine.dta(), search_dta);
}

TEST_F(ListDrive, RearrangesTheMatchInPlace) {
    machine.drives[4] = {fake::entry("NAME    EXT", 0x20, 0x01020304)};
    list(4);
    // Eight characters of name, a blank, three of extension and the closing $ make 13. The
    // extension has moved up by one byte, from 9 to 10.
    const std::string line(reinterpret_cast<const char*>(search_dta + 1), 13);
    EXPECT_EQ(line, "NAME     EXT$");
    EXPECT_EQ(search_dta[0], 4);
    // The bytes past the rearranged ones are the match's own: its size field.
    EXPECT_EQ(search_dta[29], 0x04);
    EXPECT_EQ(search_dta[32], 0x01);
}

} // namespace
