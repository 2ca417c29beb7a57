/*
 * Finds the parent of a CHD among the files beside it, by comparing each candidate's own SHA-1
 * with the one wanted. The extension, in either case, is tested first so that other files are not
 * opened.
 */
#include "dos/host/chd/chd_parent.h"

#include "dos/host/drives/host_files.h"

namespace dos::host::chd {

namespace {

bool chd_name(std::string_view path) {
    constexpr std::string_view extension = ".chd";
    if (path.size() < extension.size()) {
        return false;
    }
    const std::string_view end = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char c =
            end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        if (c != extension[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

ParentFile find_parent(std::string_view child_path, const Sha1& sha1) {
    for (const std::string& path : files_beside(child_path)) {
        if (!chd_name(path)) {
            continue;
        }
        ImageFileOpen opened = open_image_file(path);
        if (!opened.file) {
            continue;
        }
        // A candidate that is no version 5 CHD gives nullopt and is passed over; the first match
        // is returned still open.
        const std::optional<Sha1> found = read_sha1(*opened.file);
        if (found && *found == sha1) {
            return {std::move(opened.file), path};
        }
    }
    return {};
}

} // namespace dos::host::chd
