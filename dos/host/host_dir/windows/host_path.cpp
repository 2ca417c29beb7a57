#include "dos/host/host_dir/windows/host_path.h"

#include "dos/host/codepage/oem_names.h"
#include "dos/host/host_dir/snapshot_names.h"
#include "dos/host/host_dir/windows/found_entries.h"
#include "dos/host/process/windows/wide_text.h"

#include <cstring>
#include <vector>
#include <windows.h>

namespace dos::host {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    const bool ends = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return folder + (ends ? "" : "\\") + name;
}

// The directory's own path with every junction and link resolved, lower
// case, for comparing; "" when it cannot be opened.
std::wstring final_path(const std::string& path) {
    const HANDLE handle = CreateFileW(wide_text(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t buffer[32768];
    const DWORD length = GetFinalPathNameByHandleW(handle, buffer, 32768, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= 32768) {
        return {};
    }
    std::wstring whole(buffer, length);
    CharLowerBuffW(whole.data(), static_cast<DWORD>(whole.size()));
    while (!whole.empty() && whole.back() == L'\\') {
        whole.pop_back();
    }
    return whole;
}

bool within(const std::wstring& place, const std::wstring& root) {
    return !place.empty() && !root.empty() && place.compare(0, root.size(), root) == 0 &&
           (place.size() == root.size() || place[root.size()] == L'\\');
}

// The name the directory stores for the entry at path, which Windows finds
// in any case of its letters; "" when there is none.
std::string stored_name(const std::string& path) {
    if (path.find_first_of("*?") != std::string::npos) {
        return {}; // no name holds them, and they would be a pattern
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(wide_text(path).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    FindClose(search);
    return utf8_text(found.cFileName);
}

// What name is in folder: a directory (a link or junction only where it
// leads within the root), a file, or nothing.
PathLookup look_at(const std::string& path, const std::wstring& root) {
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return PathLookup::none;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return PathLookup::file;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !within(final_path(path), root)) {
        return PathLookup::outside;
    }
    return PathLookup::directory;
}

// The host name in folder whose short name, or name in another case, is
// component; "" when none is.
std::string search_entries(const std::string& folder, const std::string& component,
                           const CodePageTable& page) {
    DirectorySnapshot snapshot;
    std::vector<NameStart> starts;
    FoundNames names;
    unsigned long error = 0;
    if (!read_found_entries(folder, page, snapshot, starts, &names, error)) {
        return {};
    }
    const std::string typed = oem_upper_text(component, page);
    uint8_t wanted[11];
    std::memset(wanted, ' ', sizeof wanted);
    const std::size_t dot = typed.find('.');
    const std::size_t stem = dot == std::string::npos ? typed.size() : dot;
    const std::size_t extension = dot == std::string::npos ? 0 : typed.size() - dot - 1;
    const bool can_be_short =
        !typed.empty() && stem >= 1 && stem <= 8 && extension <= 3 &&
        (dot == std::string::npos || extension > 0) && typed.find(' ') == std::string::npos &&
        (dot == std::string::npos || typed.find('.', dot + 1) == std::string::npos);
    if (can_be_short) {
        std::memcpy(wanted, typed.data(), stem);
        std::memcpy(wanted + 8, typed.data() + stem + (extension > 0 ? 1 : 0), extension);
        std::vector<uint8_t*> blocks;
        assign_short_names(snapshot_names(snapshot, starts, blocks));
        for (std::size_t i = 0; i < snapshot.size(); ++i) {
            if (starts[i] != NameStart::none && std::memcmp(snapshot[i].name, wanted, 11) == 0) {
                return names.kept[i];
            }
        }
    }
    for (const std::string& name : names.kept) {
        if (same_ignoring_case(name, component)) {
            return name;
        }
    }
    for (const std::string& name : names.hidden) {
        if (same_ignoring_case(name, component)) {
            return name;
        }
    }
    return {};
}

} // namespace

std::string find_host_directory(const std::string& root, const DosPath& path,
                                const CodePageTable& page, std::string& reason) {
    const std::wstring root_final = final_path(root);
    std::vector<std::string> open = {root};
    const PathSteps steps{
        [&](const std::string& name) {
            // By its host name exactly, as a file system that keeps case
            // finds it; then by its short name or in another ASCII case.
            const std::string exact = joined(open.back(), name);
            PathLookup kind =
                stored_name(exact) == name ? look_at(exact, root_final) : PathLookup::none;
            std::string found = exact;
            if (kind == PathLookup::none) {
                const std::string host_name = search_entries(open.back(), name, page);
                if (!host_name.empty()) {
                    found = joined(open.back(), host_name);
                    kind = look_at(found, root_final);
                }
            }
            if (kind == PathLookup::directory) {
                open.push_back(found);
            }
            return kind;
        },
        [&open] { open.pop_back(); },
    };
    return walk_dos_path(path, steps, reason) ? open.back() : std::string();
}

} // namespace dos::host
