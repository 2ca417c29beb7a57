#include "dos/host/archive/libarchive_members.h"

#include "dos/host/drives/dos_time.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <clocale>
#include <locale.h>
#include <string>
#include <vector>

namespace dos::host {

namespace {

constexpr std::size_t read_piece = 64 * 1024;

// The image as libarchive's input: read in pieces, skipped and sought
// without reading, never past its end.
struct Source {
    ImageReader* image;
    uint64_t at = 0;
    std::vector<uint8_t> piece = std::vector<uint8_t>(read_piece);
};

la_ssize_t read_source(archive* a, void* data, const void** out) {
    auto& s = *static_cast<Source*>(data);
    const uint64_t left = s.image->size() - s.at;
    const auto n = static_cast<std::size_t>(left < read_piece ? left : read_piece);
    if (n > 0 && !s.image->read(s.at, s.piece.data(), n)) {
        archive_set_error(a, EIO, "the file cannot be read");
        return -1;
    }
    s.at += n;
    *out = s.piece.data();
    return static_cast<la_ssize_t>(n);
}

la_int64_t skip_source(archive* /*a*/, void* data, la_int64_t request) {
    auto& s = *static_cast<Source*>(data);
    const uint64_t left = s.image->size() - s.at;
    const uint64_t n = request < 0 ? 0 : static_cast<uint64_t>(request) < left ? request : left;
    s.at += n;
    return static_cast<la_int64_t>(n);
}

la_int64_t seek_source(archive* /*a*/, void* data, la_int64_t offset, int whence) {
    auto& s = *static_cast<Source*>(data);
    const auto size = static_cast<la_int64_t>(s.image->size());
    const la_int64_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? static_cast<la_int64_t>(s.at)
                                                 : size;
    la_int64_t to = base + offset;
    to = to < 0 ? 0 : to > size ? size : to;
    s.at = static_cast<uint64_t>(to);
    return to;
}

// libarchive converts names into the locale's character set: for the
// time of the read that is UTF-8 (C.UTF-8, built into the C library),
// whatever the process's own locale, and the names of LHA and CAB, whose
// headers hold code-page bytes, are read as the code page in force.
class Utf8Locale {
  public:
    Utf8Locale() : own_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        if (own_ != nullptr) {
            before_ = uselocale(own_);
        }
    }
    ~Utf8Locale() {
        if (own_ != nullptr) {
            uselocale(before_);
            freelocale(own_);
        }
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    locale_t own_;
    locale_t before_ = nullptr;
};

struct ArchiveReader {
    archive* a = archive_read_new();
    ~ArchiveReader() { archive_read_free(a); }
    ArchiveReader() = default;
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;
};

void support(archive* a, ArchiveFamily family, uint16_t code_page) {
    const std::string charset = "CP" + std::to_string(code_page);
    switch (family) {
    case ArchiveFamily::seven_zip:
        archive_read_support_format_7zip(a);
        break;
    case ArchiveFamily::lha:
        archive_read_support_format_lha(a);
        archive_read_set_format_option(a, "lha", "hdrcharset", charset.c_str());
        break;
    case ArchiveFamily::cab:
        archive_read_support_format_cab(a);
        archive_read_set_format_option(a, "cab", "hdrcharset", charset.c_str());
        break;
    case ArchiveFamily::tar:
    case ArchiveFamily::compressed_tar:
    case ArchiveFamily::none:
        archive_read_support_format_tar(a);
        archive_read_support_filter_gzip(a);
        archive_read_support_filter_bzip2(a);
        archive_read_support_filter_xz(a);
        break;
    }
}

Member member_of(archive_entry* e, const std::string& path) {
    Member m;
    m.path = path;
    m.directory = archive_entry_filetype(e) == AE_IFDIR;
    if (archive_entry_mtime_is_set(e) != 0) {
        const DosTimestamp when = dos_timestamp(archive_entry_mtime(e));
        m.time = when.time;
        m.date = when.date;
    }
    const la_int64_t size = archive_entry_size(e);
    m.size = size < 0 ? 0 : size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(size);
    return m;
}

// Regular files (and hard links to them) and directories; symbolic links,
// devices and the like are no files of a listing.
bool kept(archive_entry* e) {
    const auto type = archive_entry_filetype(e);
    return type == AE_IFREG || type == AE_IFDIR ||
           (type == 0 && archive_entry_hardlink(e) != nullptr);
}

// The line of an archive whose first header cannot be read: libarchive's
// reason, in words of our own for an encrypted 7z header (libarchive's
// reason then names the encryption).
std::string refusal(archive* a, ArchiveFamily family) {
    const char* why = archive_error_string(a);
    std::string reason = why != nullptr ? why : "no reason given";
    for (char& c : reason) { // it may quote the archive's own bytes
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            c = '?';
        }
    }
    if (family == ArchiveFamily::seven_zip && reason.find("encrypted") != std::string::npos) {
        return "the 7z archive's header is encrypted, which is not read";
    }
    return std::string("the ") + family_name(family) + " archive cannot be read: " + reason;
}

} // namespace

bool read_libarchive_members(ImageReader& image, ArchiveFamily family,
                             std::deque<std::string>& names, MemberList& list, DriveFault& fault) {
    const Utf8Locale utf8;
    ArchiveReader reader;
    archive* a = reader.a;
    support(a, family, list.page().number);
    Source source{&image};
    archive_read_set_read_callback(a, read_source);
    archive_read_set_skip_callback(a, skip_source);
    archive_read_set_seek_callback(a, seek_source);
    archive_read_set_callback_data(a, &source);
    const auto refuse = [&] {
        fault = {DriveFault::Setting::drive, refusal(a, family)};
        return false;
    };
    if (archive_read_open1(a) != ARCHIVE_OK) {
        return refuse();
    }
    for (bool first = true;; first = false) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a, &e);
        if (r == ARCHIVE_EOF) {
            return true;
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            return first ? refuse() : true;
        }
        const char* path = archive_entry_pathname_utf8(e);
        if (path == nullptr) {
            path = archive_entry_pathname(e);
        }
        if (path != nullptr && kept(e)) {
            names.emplace_back(path);
            list.add(member_of(e, names.back()), {true, false});
        }
    }
}

} // namespace dos::host
