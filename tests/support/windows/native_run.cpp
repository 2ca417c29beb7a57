#include "tests/support/windows/native_run.h"

#include "tests/support/run_process.h"
#include "tests/support/windows/command_line.h"
#include "tests/support/windows/host_paths.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// $1: the files' common stem; $2: the directory (or empty). The program
// and its arguments come NUL-separated from the file $1.args: a Windows
// command line holds no more than 32767 characters, and mcopy may be given
// thousands of files. The program runs in the background so that a run
// past its time can be killed by its process id.
constexpr const char* runner_script = R"(s=$1 d=$2
exec <"$s.in" >"$s.out" 2>"$s.err"
if [ -n "$d" ] && ! cd "$d"; then echo 126 >"$s.part"; mv "$s.part" "$s.status"; exit; fi
mapfile -d '' -t words <"$s.args"
"${words[@]}" <"$s.in" &
echo $! >"$s.pid"
wait $!
echo $? >"$s.part"
mv "$s.part" "$s.status")";

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Starts a Linux program; wine gives no handle to wait on.
bool start(const std::vector<std::string>& words) {
    std::wstring line = wide(command_line(words));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &started) == 0) {
        return false;
    }
    for (HANDLE h : {started.hProcess, started.hThread}) {
        if (h != nullptr && h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
    return true;
}

bool wait_for_file(const std::string& path, long long ms) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
    std::error_code ignored;
    while (!std::filesystem::exists(path, ignored)) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(2);
    }
    return true;
}

} // namespace

NativeResult run_native(const std::vector<std::string>& words, const std::string& cwd,
                        const std::string& input, int ms) {
    const TempDir files;
    const std::string stem = files.path() + "\\run";
    std::ofstream(stem + ".in", std::ios::binary) << input;
    std::ofstream args(stem + ".args", std::ios::binary);
    for (const auto& word : words) {
        args << linux_word(word) << '\0';
    }
    args.close();
    const std::vector<std::string> line = {
        "/bin/bash", "-c", runner_script, "bash", linux_word(stem), linux_word(windows_path(cwd))};
    NativeResult result;
    // As a Windows program's, a start wine fails under load is tried again.
    bool started = start(line);
    for (int attempt = 1; attempt < 5 && !started; ++attempt) {
        Sleep(100);
        started = start(line);
    }
    if (!started) {
        result.err = "wine could not start /bin/bash";
        return result;
    }
    if (!wait_for_file(stem + ".status", ms)) {
        result.timed_out = true;
        if (wait_for_file(stem + ".pid", 1000)) {
            start({"/bin/kill", "-KILL", std::to_string(std::stoi(contents(stem + ".pid")))});
        }
        wait_for_file(stem + ".status", 5000);
    }
    result.out = contents(stem + ".out");
    result.err = contents(stem + ".err");
    const std::string status = contents(stem + ".status");
    result.status = status.empty() ? -1 : std::stoi(status);
    return result;
}

std::string native_output(const std::string& shell_command) {
    NativeResult result = run_native({"/bin/sh", "-c", shell_command}, "", "", 30000);
    if (!result.out.empty() && result.out.back() == '\n') {
        result.out.pop_back();
    }
    return result.out;
}

} // namespace e2e
