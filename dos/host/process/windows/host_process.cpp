/*
 * Answers questions about the running process through Win32 and C run-time calls: its name, its
 * environment settings and raw output to standard error. The name and the settings are held in
 * function statics, so the pointers handed out outlive the call.
 */
#include "dos/host/process/host_process.h"

#include "dos/host/process/windows/wide_text.h"

#include <map>
#include <string>
#include <windows.h>

namespace dos::host {

namespace {

// The program file's name without its folder and its ".exe".
std::string short_name() {
    char path[MAX_PATH + 1] = {};
    // A failed call returns length 0, which makes the name empty.
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length);
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    // For "tool.exe" dot is 4 and 8 - 4 is 4, so "tool" is left.
    if (dot != std::string::npos && name.size() - dot == 4 &&
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str() + dot, 4, ".exe", 4) ==
            CSTR_EQUAL) {
        name.erase(dot);
    }
    return name;
}

} // namespace

const char* program_short_name() {
    static const std::string name = short_name();
    return name.c_str();
}

const char* host_setting(const char* name) {
    // Each value read is kept, so that what is returned stays valid.
    static std::map<std::string, std::string> values;
    const wchar_t* value = _wgetenv(wide_text(name).c_str());
    if (value == nullptr) {
        return nullptr;
    }
    // A name already in the map keeps its first value: replacing the string could invalidate a
    // pointer returned earlier.
    return values.try_emplace(name, utf8_text(value)).first->second.c_str();
}

bool host_text_from_utf16() {
    return true;
}

void write_standard_error(std::string_view bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

} // namespace dos::host
