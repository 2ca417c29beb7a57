// Images whose headers claim far more than the file holds, made sparse by
// the test's own writer so that they cost no disk: a qcow2 whose L1 table
// claims 2^32-1 entries over a disk of 2^63 bytes, a dynamic VHD whose
// block table claims 2^32-1 entries, and a CD whose root claims FFFFFFFFh
// bytes with its one record, a directory leading back to the root, in the
// last sector, walked 65 times by the current directory. Each is listed as
// what it holds (a line saying why it is no drive, or its empty root), ends
// as every session does, and takes no more memory than the same image whose
// header claims little. (Memory the host cannot get, under an address
// space Linux bounds: posix/claimed_memory_test.cpp.)
#include "tests/e2e/fat_tools.h"
#include "tests/support/target_emulator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace fat_tools;

// Both halves of a both-endian field, little-endian first.
std::string both_bytes(uint64_t v, int width) {
    return le_bytes(v, width) + be_bytes(v, width);
}

struct Piece {
    uint64_t at;
    std::string bytes;
};

// A sparse file of size bytes holding pieces.
void write_sparse(const std::string& path, uint64_t size, const std::vector<Piece>& pieces) {
    make_sparse(path, size);
    for (const Piece& p : pieces) {
        write_bytes_at(path, p.at, p.bytes);
    }
}

// A version 2 qcow2 header of 512-byte clusters whose L1 table of entries
// entries (none of them mapping anything) lies at byte 512.
std::string qcow2_header(uint64_t disk_size, uint32_t entries) {
    return "QFI\xFB" + be_bytes(2, 4) + be_bytes(0, 8) + be_bytes(0, 4) + be_bytes(9, 4) +
           be_bytes(disk_size, 8) + be_bytes(0, 4) + be_bytes(entries, 4) + be_bytes(512, 8) +
           std::string(24, '\0');
}

// The VHD checksum put into a structure of size bytes at checksum_at.
std::string sealed(std::string bytes, std::size_t checksum_at) {
    uint32_t sum = 0;
    for (const char c : bytes) {
        sum += static_cast<uint8_t>(c);
    }
    return bytes.replace(checksum_at, 4, be_bytes(~sum, 4));
}

// A dynamic VHD's footer and dynamic header: blocks of 512 bytes over a
// disk of disk_size, a block table of entries entries at byte 1536.
std::vector<Piece> vhd_pieces(uint64_t file_size, uint64_t disk_size, uint32_t entries) {
    std::string footer(512, '\0');
    footer.replace(0, 8, "conectix");
    footer.replace(8, 4, be_bytes(2, 4));
    footer.replace(12, 4, be_bytes(0x10000, 4));
    footer.replace(16, 8, be_bytes(512, 8));
    footer.replace(40, 8, be_bytes(disk_size, 8));
    footer.replace(48, 8, be_bytes(disk_size, 8));
    footer.replace(60, 4, be_bytes(3, 4));
    std::string header(1024, '\0');
    header.replace(0, 8, "cxsparse");
    header.replace(8, 8, std::string(8, '\xFF'));
    header.replace(16, 8, be_bytes(1536, 8));
    header.replace(24, 4, be_bytes(0x10000, 4));
    header.replace(28, 4, be_bytes(entries, 4));
    header.replace(32, 4, be_bytes(512, 4));
    footer = sealed(footer, 64);
    return {{0, footer}, {512, sealed(header, 36)}, {file_size - 512, footer}};
}

constexpr uint64_t cd_sector = 2048;
constexpr uint32_t root_sector = 20;

// A CD directory record: a directory at sector extent of bytes bytes.
std::string directory_record(const std::string& identifier, uint32_t bytes) {
    std::string r(33 + identifier.size() + (identifier.size() % 2 == 0 ? 1 : 0), '\0');
    r[0] = static_cast<char>(r.size());
    r.replace(2, 8, both_bytes(root_sector, 4));
    r.replace(10, 8, both_bytes(bytes, 4));
    r.replace(18, 7, std::string("\x64\x01\x01\x00\x00\x00\x00", 7));
    r[25] = 2;
    r.replace(28, 4, both_bytes(1, 2));
    r[32] = static_cast<char>(identifier.size());
    return r.replace(33, identifier.size(), identifier);
}

// A CD of sectors sectors whose root, at root_sector, claims root_bytes:
// "." and ".." in its first sector, "SUB" (the root again) in its last.
std::vector<Piece> cd_pieces(uint64_t sectors, uint32_t root_bytes) {
    std::string primary(cd_sector, '\0');
    primary.replace(0, 7,
                    std::string("\x01"
                                "CD001\x01",
                                7));
    primary.replace(80, 8, both_bytes(sectors, 4));
    primary.replace(156, 34, directory_record(std::string(1, '\0'), root_bytes));
    std::string terminator(cd_sector, '\0');
    terminator.replace(0, 7,
                       std::string("\xFF"
                                   "CD001\x01",
                                   7));
    const uint64_t last = root_sector + (root_bytes - 1) / cd_sector;
    return {
        {16 * cd_sector, primary},
        {17 * cd_sector, terminator},
        {root_sector * cd_sector, directory_record(std::string(1, '\0'), root_bytes) +
                                      directory_record(std::string(1, '\1'), root_bytes)},
        {last * cd_sector + (last == root_sector ? 68 : 0), directory_record("SUB", root_bytes)}};
}

// Whether this build's programs run under AddressSanitizer, whose shadow
// memory no small address space holds.
constexpr bool under_address_sanitizer() {
#ifdef __SANITIZE_ADDRESS__
    return true;
#else
    return false;
#endif
}

// Whether the programs run here as they are, where an address-space bound
// is theirs alone.
bool runs_unwrapped() {
    return !e2e::under_emulator() && !under_address_sanitizer();
}

// How much more the peak of a listing of what an image claims may be than
// that of one claiming little: 4 MiB; under an emulator 16 MiB, as its own
// memory is counted in the program's (wine's file reads of a 4 GiB sparse
// image add some megabytes of its own, from run to run).
long peak_slack_kib() {
    return e2e::under_emulator() ? 16384 : 4096;
}

struct Listed {
    e2e::ProcessResult result;
    std::string out; // without the failure point line
};

// drivelist listing drive A (image) in directory cwd. Where it runs as it
// is, its address space is bounded, so that a table held whole fails there
// rather than taking the machine's memory.
Listed list_drive_a(const std::string& image, const std::string& cwd, const std::string& dir) {
    e2e::ProcessOptions options;
    options.input = "1\n";
    options.cwd = dir;
    options.env = {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", cwd}};
    for (char letter = 'B'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
    }
    if (runs_unwrapped()) {
        options.wrapper = {"prlimit", "--as=" + std::to_string(uint64_t{1} << 30), "--"};
    }
    Listed run{e2e::run_process(DRIVELIST_PATH, options), ""};
    EXPECT_FALSE(run.result.timed_out) << image;
    run.out = e2e::without_pc_line(run.result.out);
    return run;
}

TEST(ClaimedSizes, AnImageCostsWhatItHoldsNotWhatItsHeaderClaims) {
    e2e::require_tools({"prlimit"});
    if (HasFailure()) {
        return;
    }
    e2e::TempDir dir;
    const std::string qcow2 = dir.path() + "/claims.qcow2";
    const std::string qcow2_small = dir.path() + "/small.qcow2";
    write_sparse(qcow2, uint64_t{40} << 30, {{0, qcow2_header(uint64_t{1} << 63, 0xFFFFFFFF)}});
    write_sparse(qcow2_small, uint64_t{1} << 20, {{0, qcow2_header(uint64_t{1} << 20, 1)}});
    const std::string vhd = dir.path() + "/claims.vhd";
    const std::string vhd_small = dir.path() + "/small.vhd";
    write_sparse(vhd, uint64_t{20} << 30,
                 vhd_pieces(uint64_t{20} << 30, uint64_t{0xFFFFFFFF} * 512, 0xFFFFFFFF));
    write_sparse(vhd_small, uint64_t{1} << 20, vhd_pieces(uint64_t{1} << 20, 1024, 2));
    const std::string cd = dir.path() + "/claims.iso";
    const std::string cd_small = dir.path() + "/small.iso";
    write_sparse(cd, uint64_t{2200000} * cd_sector, cd_pieces(2200000, 0xFFFFFFFF));
    write_sparse(cd_small, 40 * cd_sector, cd_pieces(40, cd_sector));
    std::string walk;
    for (int i = 0; i < 65; ++i) {
        walk += "SUB\\";
    }
    const std::string no_fat =
        ": not a disk image, CD image, container or archive that drivelist reads\n";

    const struct {
        const char* what;
        std::string image;
        std::string small;
        std::string cwd;
        std::string err; // after "drivelist: DOS_DRIVE_A=IMAGE", or none
    } cases[] = {
        {"qcow2 L1 table of 2^32-1 entries", qcow2, qcow2_small, "", no_fat},
        {"VHD block table of 2^32-1 entries", vhd, vhd_small, "", no_fat},
        {"CD root of FFFFFFFFh bytes walked 65 times", cd, cd_small, walk, ""},
    };
    for (const auto& c : cases) {
        const Listed small = list_drive_a(c.small, c.cwd, dir.path());
        const Listed run = list_drive_a(c.image, c.cwd, dir.path());
        EXPECT_EQ(run.out, session({{"1", ""}})) << c.what;
        EXPECT_EQ(run.result.err, c.err.empty() ? "" : "drivelist: DOS_DRIVE_A=" + c.image + c.err)
            << c.what;
        EXPECT_TRUE(e2e::exited_with(run.result, 1)) << c.what;
        // The image that claims little ends the same way.
        EXPECT_EQ(small.out, run.out) << c.what;
        EXPECT_TRUE(e2e::exited_with(small.result, 1)) << c.what;
        EXPECT_GT(small.result.peak_kib, 0) << c.what;
        EXPECT_LE(run.result.peak_kib, small.result.peak_kib + peak_slack_kib()) << c.what;
    }
}

} // namespace
