// Sub-directories of FAT volumes in memory: finding a directory by its 8+3
// or VFAT long name, "." and "..", and the guards of a sub-directory's
// chain (loops, clusters outside the volume, a directory of absurd size).
#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/fat_path.h"
#include "dos/host/fat/long_name.h"
#include "tests/dos/host/fat/sparse_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fat_test;
using Entry = std::array<uint8_t, 32>;

// The long-name entries of name (ASCII) for the short name, last part
// first, as they stand before the short entry.
std::vector<Entry> long_name_entries(const std::string& name, const char* short11) {
    const uint8_t sum = short_name_checksum(reinterpret_cast<const uint8_t*>(short11));
    std::vector<uint16_t> units(name.begin(), name.end());
    if (units.size() % 13 != 0) {
        units.push_back(0);
    }
    while (units.size() % 13 != 0) {
        units.push_back(0xFFFF);
    }
    const int parts = static_cast<int>(units.size() / 13);
    static constexpr int offsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
    std::vector<Entry> entries;
    for (int n = parts; n >= 1; --n) {
        Entry e{};
        e[0] = static_cast<uint8_t>(n == parts ? n | 0x40 : n);
        e[11] = dos::attr_long_name;
        e[13] = sum;
        for (int i = 0; i < 13; ++i) {
            dos::host::put_le16(
                e.data() + offsets[i],
                units[static_cast<std::size_t>(n - 1) * 13 + static_cast<std::size_t>(i)]);
        }
        entries.push_back(e);
    }
    return entries;
}

// A floppy: the root holds README.TXT, GAMES (cluster 5, chained to 6),
// "My Long Directory" (MYLONG~1, cluster 7); GAMES holds DOOM (cluster 9)
// and a file in each of its two clusters.
struct Tree {
    Tree() : t(floppy) {
        put_entries(t.volume.root_offset, {dir_entry("README  TXT", dos::attr_archive),
                                           dir_entry("GAMES      ", dos::attr_directory, 0, 5)});
        std::vector<Entry> lfn = long_name_entries("My Long Directory", "MYLONG~1   ");
        lfn.push_back(dir_entry("MYLONG~1   ", dos::attr_directory, 0, 7));
        put_entries(t.volume.root_offset + 64, lfn);
        std::vector<Entry> games = {dir_entry(".          ", dos::attr_directory, 0, 5),
                                    dir_entry("..         ", dos::attr_directory, 0, 0),
                                    dir_entry("DOOM       ", dos::attr_directory, 0, 9),
                                    dir_entry("G1      TXT", dos::attr_archive)};
        for (int i = 0; i < 12; ++i) {
            games.push_back(dir_entry("\xE5"
                                      "ONE    TXT",
                                      dos::attr_archive));
        }
        put_entries(t.cluster_offset(5), games);
        put_entries(t.cluster_offset(6), {dir_entry("G2      TXT", dos::attr_archive)});
        put_entries(t.cluster_offset(7), {dir_entry("L1      TXT", dos::attr_archive)});
        put_entries(t.cluster_offset(9), {dir_entry("D1      TXT", dos::attr_archive)});
        t.set_fat(5, 6);
        t.set_fat(6, 0xFFF);
        t.set_fat(7, 0xFFF);
        t.set_fat(9, 0xFFF);
    }
    void put_entries(uint64_t at, const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            t.image.put(at, e.data(), 32);
            at += 32;
        }
    }
    // The names listed in the directory path names, or the reason.
    std::string list(const char* path) {
        DosPath parsed;
        std::string reason;
        if (!parse_dos_path(path, parsed, reason)) {
            return "bad path: " + reason;
        }
        uint32_t cluster = 0;
        if (!find_directory(t.volume, t.image, parsed, cluster, reason)) {
            return reason;
        }
        DirectorySnapshot s;
        read_fat_directory(t.volume, t.image, cluster, s);
        std::string names;
        for (const std::string& n : names_in(s)) {
            names += n + ";";
        }
        return names;
    }
    TestVolume t;
};

TEST(FatPath, DirectoriesAreFoundByShortOrLongNameInAnyCase) {
    Tree tree;
    const struct {
        const char* path;
        const char* listed;
    } cases[] = {
        {"", "README  TXT;"},
        {"GAMES", "G1      TXT;G2      TXT;"},
        {"\\games\\", "G1      TXT;G2      TXT;"},
        {"GAMES/DOOM", "D1      TXT;"},
        {"my long directory", "L1      TXT;"},
        {"MYLONG~1", "L1      TXT;"},
        {"\\My Long Directory\\..\\GAMES\\.\\DOOM", "D1      TXT;"},
        {"..\\..\\GAMES\\..\\..", "README  TXT;"},
        {"GAMES\\DOOM\\..\\..\\MYLONG~1", "L1      TXT;"},
        {"My Long", "no directory My Long in \\"},
        {"README.TXT", "README.TXT in \\ is not a directory"},
        {"GAMES\\G2.TXT\\X", "G2.TXT in \\GAMES is not a directory"},
        {"GAMES\\NOPE", "no directory NOPE in \\GAMES"},
        {"GAMES\\\\DOOM", "bad path: an empty path component"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.list(c.path), c.listed) << c.path;
    }
}

TEST(FatPath, ALongNameCountsOnlyWithItsChecksumAndAllItsParts) {
    Tree tree;
    // The checksum of another short name.
    std::vector<Entry> lfn = long_name_entries("Other Directory", "OTHER~1    ");
    lfn.push_back(dir_entry("OTHERD~1   ", dos::attr_directory, 0, 7));
    tree.put_entries(tree.t.volume.root_offset + 64, lfn);
    EXPECT_EQ(tree.list("other directory"), "no directory other directory in \\");
    EXPECT_EQ(tree.list("OTHERD~1"), "L1      TXT;");
    // A part missing from the middle of the run.
    lfn = long_name_entries("A rather longer directory name", "ARATHE~1   ");
    lfn.erase(lfn.begin() + 1);
    lfn.push_back(dir_entry("ARATHE~1   ", dos::attr_directory, 0, 7));
    tree.put_entries(tree.t.volume.root_offset + 64, lfn);
    EXPECT_EQ(tree.list("A rather longer directory name"),
              "no directory A rather longer directory name in \\");
    EXPECT_EQ(tree.list("arathe~1"), "L1      TXT;");
}

TEST(FatPath, SubDirectoryChainsEndWhereTheyLoopOrLeaveTheVolume) {
    const struct {
        const char* what;
        uint32_t after_first, after_second;
        const char* listed;
    } cases[] = {
        {"ends", 6, 0xFFF, "G1      TXT;G2      TXT;"},
        {"loops back", 6, 5, "G1      TXT;G2      TXT;"},
        {"loops on itself", 5, 0xFFF, "G1      TXT;"},
        {"leaves the volume", 2900, 0xFFF, "G1      TXT;"},
        {"meets a free entry", 0, 0xFFF, "G1      TXT;"},
        {"meets a bad cluster", 0xFF7, 0xFFF, "G1      TXT;"},
    };
    for (const auto& c : cases) {
        Tree tree;
        tree.t.set_fat(5, c.after_first);
        tree.t.set_fat(6, c.after_second);
        EXPECT_EQ(tree.list("GAMES"), c.listed) << c.what;
    }
    // A directory whose first cluster lies outside the volume, or is none,
    // is empty; its own name is still found.
    for (uint16_t first : {uint16_t{0}, uint16_t{1}, uint16_t{2849}, uint16_t{0xFFF}}) {
        Tree tree;
        tree.put_entries(tree.t.volume.root_offset + 32,
                         {dir_entry("GAMES      ", dos::attr_directory, 0, first)});
        EXPECT_EQ(tree.list("GAMES"), "") << first;
        EXPECT_EQ(tree.list("GAMES\\DOOM"), "no directory DOOM in \\GAMES") << first;
    }
}

TEST(FatPath, ASubDirectoryIsReadUpTo65536Entries) {
    // FAT32 with 512-byte clusters: a directory chain of 5000 clusters,
    // every entry a file, 80000 in all.
    TestVolume t(with_clusters(70000));
    for (uint32_t c = 2; c < 5002; ++c) {
        t.set_fat(c, c + 1 < 5002 ? c + 1 : 0x0FFFFFFF);
        for (uint64_t i = 0; i < 16; ++i) {
            t.image.put(t.cluster_offset(c) + 32 * i, dir_entry("F       TXT", 0x20).data(), 32);
        }
    }
    DirectorySnapshot s;
    read_fat_directory(t.volume, t.image, 2, s);
    EXPECT_EQ(s.size(), 65536u);
    EXPECT_EQ(find_entry(t.volume, t.image, 2, "NOPE").kind, PathLookup::none);
}

TEST(LongName, TheChecksumIsTheRotatingSum) {
    // As mcopy writes it into the long-name entries of longfilename1.txt.
    EXPECT_EQ(short_name_checksum(reinterpret_cast<const uint8_t*>("LONGFI~1TXT")), 0xD4);
}

} // namespace
