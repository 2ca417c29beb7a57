/*
 * Rewrites paths between the Z: form and the Linux form by text alone; only windows_program looks
 * at the disk, to choose between a name and the same name with .exe.
 */
#include "tests/support/windows/host_paths.h"

#include <algorithm>
#include <filesystem>

namespace e2e {

namespace {

bool is_z_path(const std::string& word) {
    return word.size() >= 3 && (word[0] == 'Z' || word[0] == 'z') && word[1] == ':' &&
           (word[2] == '\\' || word[2] == '/');
}

bool ends_with_exe(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    // Only ASCII letters are lowered, so TOOL.EXE counts and the locale plays no part.
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return end == ".exe";
}

} // namespace

std::string windows_path(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return path;
    }
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::string linux_word(const std::string& word) {
    if (!is_z_path(word)) {
        return word;
    }
    std::string linux_form = word.substr(2);
    std::replace(linux_form.begin(), linux_form.end(), '\\', '/');
    return linux_form;
}

// A file without .exe does not count even if it exists: /b/tool gives Z:\b\tool.exe or, when that
// is missing, an empty string, which Process::start_on_pipes takes as the sign of a Linux tool.
std::string windows_program(const std::string& path) {
    const std::string windows = windows_path(path);
    std::error_code ignored;
    if (ends_with_exe(windows) && std::filesystem::is_regular_file(windows, ignored)) {
        return windows;
    }
    if (!ends_with_exe(windows) && std::filesystem::is_regular_file(windows + ".exe", ignored)) {
        return windows + ".exe";
    }
    return {};
}

} // namespace e2e
