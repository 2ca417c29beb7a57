// Runs a program in this console as a Windows shell would and tells how it
// ended: console_parent STATUS PROGRAM [ARG...] starts PROGRAM with the
// console it shares, waits for it, and writes its exit code (8 hex digits)
// to the file STATUS. wine gives a Linux parent only the code's low byte.
// Ctrl-C and Ctrl-Break leave this program itself running.
#include <windows.h>

#include <string>

namespace {

BOOL WINAPI keep_running(DWORD) {
    return TRUE;
}

std::wstring quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
        return word;
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    return out.append(backslashes * 2, L'\\') + L"\"";
}

void write_status(const std::wstring& path, DWORD code) {
    wchar_t text[16];
    wsprintfW(text, L"%08lX", code);
    const std::wstring part = path + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>(text[i]);
    }
    DWORD written = 0;
    WriteFile(file, bytes, sizeof bytes, &written, nullptr);
    CloseHandle(file);
    MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return 2;
    }
    SetConsoleCtrlHandler(keep_running, TRUE);
    const std::wstring status = argv[1];
    std::wstring line;
    for (int i = 2; i < argc; ++i) {
        line += (line.empty() ? L"" : L" ") + quoted(argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessW(argv[2], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &child) == 0) {
        write_status(status, 0xFFFFFFFF);
        return 1;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    write_status(status, code);
    return 0;
}
