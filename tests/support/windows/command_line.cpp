/*
 * Joins words into one command line string and converts text between UTF-8 and UTF-16. Each word
 * goes through the quoting helper before it is added; wide then gives the form CreateProcessW
 * takes.
 */
#include "tests/support/windows/command_line.h"

#include <windows.h>

namespace e2e {

namespace {

// One word: as it is when it has no blank, tab or quote; otherwise in
// quotes, each quote escaped and the backslashes before a quote (or the
// closing one) doubled.
std::string quoted(const std::string& word) {
    // An empty word is quoted too, as "", or it would vanish from the line.
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
        return word;
    }
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they need: one before a
        // quote becomes three, one before a letter stays one.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

} // namespace

std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words) {
        line += (line.empty() ? "" : " ") + quoted(word);
    }
    return line;
}

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    // This call only measures. The length is passed, so no terminating null is counted; a length
    // of 0 is an error to the call, hence the early return.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

} // namespace e2e
