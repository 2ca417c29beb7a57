#include "dos/host/archive/libarchive_members.h"

#include "dos/host/archive/libarchive_library.h"
#include "dos/host/drives/dos_time.h"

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
    const Libarchive* la;
    ImageReader* image;
    uint64_t at = 0;
    std::vector<uint8_t> piece = std::vector<uint8_t>(read_piece);
};

la_ssize_t read_source(archive* a, void* data, const void** out) {
    auto& s = *static_cast<Source*>(data);
    const uint64_t left = s.image->size() - s.at;
    const auto n = static_cast<std::size_t>(left < read_piece ? left : read_piece);
    if (n > 0 && !s.image->read(s.at, s.piece.data(), n)) {
        s.la->set_error(a, EIO, "the file cannot be read");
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
    const Libarchive& la;
    archive* a = la.read_new();
    ~ArchiveReader() { la.read_free(a); }
    explicit ArchiveReader(const Libarchive& library) : la(library) {}
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;
};

void support(const Libarchive& la, archive* a, ArchiveFamily family, uint16_t code_page) {
    const std::string charset = "CP" + std::to_string(code_page);
    switch (family) {
    case ArchiveFamily::seven_zip:
        la.support_7zip(a);
        break;
    case ArchiveFamily::lha:
        la.support_lha(a);
        la.set_format_option(a, "lha", "hdrcharset", charset.c_str());
        break;
    case ArchiveFamily::cab:
        la.support_cab(a);
        la.set_format_option(a, "cab", "hdrcharset", charset.c_str());
        break;
    case ArchiveFamily::tar:
    case ArchiveFamily::compressed_tar:
    case ArchiveFamily::none:
        la.support_tar(a);
        la.support_gzip(a);
        la.support_bzip2(a);
        la.support_xz(a);
        break;
    }
}

Member member_of(const Libarchive& la, archive_entry* e, const std::string& path) {
    Member m;
    m.path = path;
    m.directory = la.entry_filetype(e) == AE_IFDIR;
    if (la.entry_mtime_is_set(e) != 0) {
        const DosTimestamp when = dos_timestamp(la.entry_mtime(e));
        m.time = when.time;
        m.date = when.date;
    }
    const la_int64_t size = la.entry_size(e);
    m.size = size < 0 ? 0 : size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(size);
    return m;
}

// Regular files (and hard links to them) and directories; symbolic links,
// devices and the like are no files of a listing.
bool kept(const Libarchive& la, archive_entry* e) {
    const auto type = la.entry_filetype(e);
    return type == AE_IFREG || type == AE_IFDIR || (type == 0 && la.entry_hardlink(e) != nullptr);
}

// The line of an archive whose first header cannot be read: libarchive's
// reason, in words of our own for an encrypted 7z header (libarchive's
// reason then names the encryption).
std::string refusal(const Libarchive& la, archive* a, ArchiveFamily family) {
    const char* why = la.error_string(a);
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
    const Libarchive& la = libarchive();
    if (!la.library.failure().empty()) {
        fault = {DriveFault::Setting::drive, la.library.failure()};
        return false;
    }
    const Utf8Locale utf8;
    ArchiveReader reader(la);
    archive* a = reader.a;
    support(la, a, family, list.page().number);
    Source source{&la, &image};
    la.set_read_callback(a, read_source);
    la.set_skip_callback(a, skip_source);
    la.set_seek_callback(a, seek_source);
    la.set_callback_data(a, &source);
    const auto refuse = [&] {
        fault = {DriveFault::Setting::drive, refusal(la, a, family)};
        return false;
    };
    if (la.open1(a) != ARCHIVE_OK) {
        return refuse();
    }
    for (bool first = true;; first = false) {
        archive_entry* e = nullptr;
        const int r = la.next_header(a, &e);
        if (r == ARCHIVE_EOF) {
            return true;
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            return first ? refuse() : true;
        }
        const char* path = la.entry_pathname_utf8(e);
        if (path == nullptr) {
            path = la.entry_pathname(e);
        }
        if (path != nullptr && kept(la, e)) {
            names.emplace_back(path);
            list.add(member_of(la, e, names.back()), {true, false});
        }
    }
}

} // namespace dos::host
