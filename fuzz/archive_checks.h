// What the archive fuzz targets share: the archive in memory, counting the
// bytes read from it, and the listing of each current directory with the
// invariants every archive kind keeps: a listing or a one-line reason,
// names without control bytes, reads bounded by the file's size.
#pragma once

#include "dos/fcb.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"
#include "fuzz/fuzz_checks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzcheck {

class CountingArchive : public dos::host::ImageReader {
  public:
    CountingArchive(const uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            return false;
        }
        if (length > 0) {
            std::memcpy(out, bytes_.data() + offset, length);
        }
        read_bytes += length;
        return true;
    }
    uint64_t read_bytes = 0;

  private:
    std::vector<uint8_t> bytes_;
};

// The current directories walked; the seeds hold directories of these names.
inline constexpr const char* archive_directories[] = {"", "SUB", "sub\\inner", "LONGDI~1",
                                                      "longdirectoryname\\..\\SUB\\.."};

struct ArchiveKind {
    bool (*recognises)(dos::host::ImageReader& image);
    bool (*read_directory)(dos::host::ImageReader& image, const dos::host::DosPath& cwd,
                           dos::host::DirectorySnapshot& snapshot, dos::host::DriveFault& fault);
};

// Lists every directory of archive_directories through kind; max_read is
// the most bytes one listing may read.
inline void list_archive(const ArchiveKind& kind, CountingArchive& archive, uint64_t max_read) {
    if (!kind.recognises(archive)) {
        return;
    }
    for (const char* cwd : archive_directories) {
        dos::host::DosPath path;
        std::string reason;
        require(dos::host::parse_dos_path(cwd, path, reason), "the current directories parse");
        archive.read_bytes = 0;
        dos::host::DirectorySnapshot s;
        dos::host::DriveFault fault;
        if (kind.read_directory(archive, path, s, fault)) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                for (const uint8_t c : s[i].name) {
                    require(c >= 0x20 && c != 0x7F, "no control byte in a name");
                }
                require(dos::ordinary_file(s[i].attribute), "only ordinary files listed");
            }
        } else {
            require_plain_line(fault.reason);
        }
        require(archive.read_bytes <= max_read, "reads bounded by the file");
    }
}

} // namespace fuzzcheck
