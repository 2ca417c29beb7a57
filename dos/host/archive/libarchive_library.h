// libarchive's functions that the members' reader calls, looked up once in
// Debian's shared library when a listing first reads an archive of its
// families. Linked, libarchive (or, from its static archive, the liblzma,
// libzstd and libbz2 its readers call) cost every start the dynamic
// loader's work, though most listings read no such archive.
#pragma once

#include "dos/host/process/shared_library.h"

#include <archive.h>
#include <archive_entry.h>

namespace dos::host {

struct Libarchive {
    SharedLibrary library{"libarchive.so.13"};
    decltype(&archive_read_new) read_new = nullptr;
    decltype(&archive_read_free) read_free = nullptr;
    decltype(&archive_set_error) set_error = nullptr;
    decltype(&archive_error_string) error_string = nullptr;
    decltype(&archive_read_support_format_7zip) support_7zip = nullptr;
    decltype(&archive_read_support_format_lha) support_lha = nullptr;
    decltype(&archive_read_support_format_cab) support_cab = nullptr;
    decltype(&archive_read_support_format_tar) support_tar = nullptr;
    decltype(&archive_read_support_filter_gzip) support_gzip = nullptr;
    decltype(&archive_read_support_filter_bzip2) support_bzip2 = nullptr;
    decltype(&archive_read_support_filter_xz) support_xz = nullptr;
    decltype(&archive_read_set_format_option) set_format_option = nullptr;
    decltype(&archive_read_set_read_callback) set_read_callback = nullptr;
    decltype(&archive_read_set_skip_callback) set_skip_callback = nullptr;
    decltype(&archive_read_set_seek_callback) set_seek_callback = nullptr;
    decltype(&archive_read_set_callback_data) set_callback_data = nullptr;
    decltype(&archive_read_open1) open1 = nullptr;
    decltype(&archive_read_next_header) next_header = nullptr;
    decltype(&archive_entry_filetype) entry_filetype = nullptr;
    decltype(&archive_entry_hardlink) entry_hardlink = nullptr;
    decltype(&archive_entry_mtime_is_set) entry_mtime_is_set = nullptr;
    decltype(&archive_entry_mtime) entry_mtime = nullptr;
    decltype(&archive_entry_size) entry_size = nullptr;
    decltype(&archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
    decltype(&archive_entry_pathname) entry_pathname = nullptr;
    Libarchive();
};

// The table, filled on the first call (on any thread); where
// library.failure() is not empty, its functions are not all there.
const Libarchive& libarchive();

} // namespace dos::host
