/*
 * Lists a directory through the Windows find calls and turns each entry found into a snapshot
 * entry with a basis name, a DOS attribute and a name start. The snapshot, the starts and the kept
 * names grow together, so one index serves all three.
 */
#include "dos/host/host_dir/windows/found_entries.h"

#include "dos/fcb.h"
#include "dos/host/process/windows/wide_text.h"

#include <windows.h>

namespace dos::host {

namespace {

// The DOS attribute of a file or directory from its Windows attributes:
// hidden, system and read-only as they are; every file archived, as on
// every host.
uint8_t dos_attribute(DWORD attributes) {
    uint8_t attribute =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? attr_directory : attr_archive;
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
        attribute |= attr_hidden;
    }
    if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0) {
        attribute |= attr_system;
    }
    // Windows does not honour read-only on a directory, so only a file carries it over.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        attribute |= attr_read_only;
    }
    return attribute;
}

void add_found(const WIN32_FIND_DATAW& found, const CodePageTable& page,
               DirectorySnapshot& snapshot, std::vector<NameStart>& starts, FoundNames* names) {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        return;
    }
    const std::string name = utf8_text(found.cFileName);
    // make_basis writes straight into the new entry, so the entry is added first and taken back
    // when the name turns out hidden.
    SnapshotEntry& out = snapshot.add();
    const NameStart start = make_basis(name, page, out.name);
    if (start == NameStart::hidden) {
        snapshot.remove_last();
        if (names != nullptr) {
            names->hidden.push_back(name);
        }
        return;
    }
    out.attribute = dos_attribute(found.dwFileAttributes);
    starts.push_back(start);
    if (names != nullptr) {
        names->kept.push_back(name);
    }
}

} // namespace

bool read_found_entries(const std::string& path, const CodePageTable& page,
                        DirectorySnapshot& snapshot, std::vector<NameStart>& starts,
                        FoundNames* names, unsigned long& error) {
    std::wstring pattern = wide_text(path);
    // "C:\GAMES" becomes "C:\GAMES\*", while "C:\" already ends in a separator and becomes "C:\*".
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND; // an empty drive root
    }
    do {
        add_found(found, page, snapshot, starts, names);
    } while (FindNextFileW(search, &found) != 0);
    // Taken before FindClose, which may change the last error. A full read also leaves a code
    // here, ERROR_NO_MORE_FILES, so callers must go by the result and not by error.
    error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES;
}

} // namespace dos::host
