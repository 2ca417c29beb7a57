/*
 * Fills the table of libarchive's functions by looking each one up by name. The constructor goes
 * through all the lookups without testing the outcome, so library.failure() has to be checked
 * before a call is made through the table.
 */
#include "dos/host/archive/libarchive_library.h"

namespace dos::host {

Libarchive::Libarchive() {
    // The compiler does not match the quoted name against the field, so a wrong name that exists
    // would give a pointer of the wrong type. A new function needs both its field in the header
    // and its line here.
    library.find(read_new, "archive_read_new");
    library.find(read_free, "archive_read_free");
    library.find(set_error, "archive_set_error");
    library.find(error_string, "archive_error_string");
    library.find(support_7zip, "archive_read_support_format_7zip");
    library.find(support_lha, "archive_read_support_format_lha");
    library.find(support_cab, "archive_read_support_format_cab");
    library.find(support_tar, "archive_read_support_format_tar");
    library.find(support_gzip, "archive_read_support_filter_gzip");
    library.find(support_bzip2, "archive_read_support_filter_bzip2");
    library.find(support_xz, "archive_read_support_filter_xz");
    library.find(set_format_option, "archive_read_set_format_option");
    library.find(set_read_callback, "archive_read_set_read_callback");
    library.find(set_skip_callback, "archive_read_set_skip_callback");
    library.find(set_seek_callback, "archive_read_set_seek_callback");
    library.find(set_callback_data, "archive_read_set_callback_data");
    library.find(open1, "archive_read_open1");
    library.find(next_header, "archive_read_next_header");
    library.find(entry_filetype, "archive_entry_filetype");
    library.find(entry_hardlink, "archive_entry_hardlink");
    library.find(entry_mtime_is_set, "archive_entry_mtime_is_set");
    library.find(entry_mtime, "archive_entry_mtime");
    library.find(entry_size, "archive_entry_size");
    library.find(entry_pathname_utf8, "archive_entry_pathname_utf8");
    library.find(entry_pathname, "archive_entry_pathname");
}

const Libarchive& libarchive() {
    // Built on the first call, once even when threads race for it; later calls get the same table.
    static const Libarchive functions;
    return functions;
}

} // namespace dos::host
