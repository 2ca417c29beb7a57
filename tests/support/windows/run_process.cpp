#include "tests/support/run_process.h"

#include "tests/support/target_emulator.h"
#include "tests/support/windows/command_line.h"
#include "tests/support/windows/host_paths.h"
#include "tests/support/windows/native_run.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace e2e {

// What the threads reading a program's standard output and error have read.
struct PipeReads {
    std::mutex lock;
    std::condition_variable changed;
    std::string out;
    std::string err;
    int open = 2; // the streams not yet at their end
};

namespace {

// Reads h to its end into the chosen string of reads, on a thread of its own.
void read_on_thread(HANDLE h, const std::shared_ptr<PipeReads>& reads,
                    std::string PipeReads::*into) {
    std::thread([h, reads, into] {
        char chunk[65536];
        DWORD n = 0;
        while (ReadFile(h, chunk, sizeof chunk, &n, nullptr) != 0 && n > 0) {
            const std::lock_guard<std::mutex> held(reads->lock);
            ((*reads).*into).append(chunk, n);
            reads->changed.notify_all();
        }
        CloseHandle(h);
        const std::lock_guard<std::mutex> held(reads->lock);
        --reads->open;
        reads->changed.notify_all();
    }).detach();
}

// A word handed to a Windows program: a Linux path (one whose first part is
// a directory of the root, such as /tmp/...) as its Z: path. A device
// (/dev/null) keeps its Linux name, which wine gives it as it is.
std::string for_windows(const std::string& word) {
    if (word.size() < 2 || word[0] != '/' || word.rfind("/dev/", 0) == 0) {
        return word;
    }
    const std::string first = word.substr(0, word.find('/', 1));
    std::error_code ignored;
    return std::filesystem::is_directory(windows_path(first), ignored) ? windows_path(word) : word;
}

// The environment block of this process with options' changes, names
// compared without case as Windows does.
std::wstring environment_block(const ProcessOptions& options) {
    auto less = [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    };
    std::map<std::wstring, std::wstring, decltype(less)> variables(less);
    wchar_t* own = GetEnvironmentStringsW();
    for (const wchar_t* at = own; *at != L'\0'; at += wcslen(at) + 1) {
        const std::wstring entry = at;
        const std::size_t equals = entry.find(L'=', 1);
        if (equals != std::wstring::npos) {
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    FreeEnvironmentStringsW(own);
    for (const auto& name : options.unset) {
        variables.erase(wide(name));
    }
    for (const auto& [name, value] : options.env) {
        variables[wide(name)] = wide(for_windows(value));
    }
    std::wstring block;
    for (const auto& [name, value] : variables) {
        block += name + L"=" + value + L'\0';
    }
    return block + L'\0';
}

} // namespace

bool exited_with(const ProcessResult& result, int code) {
    return !result.timed_out && result.signal == 0 && result.exit_status == code;
}

bool killed_by(const ProcessResult& result, int signo) {
    return !result.timed_out && result.signal == signo;
}

bool Process::started() const {
    return h_.process != nullptr || !h_.native.empty();
}

Process::Process(const std::string& path, const std::vector<std::string>& args,
                 const ProcessOptions& options) {
    if (options.console == Console::Terminal) {
        throw std::runtime_error("a Windows program's console is tested in tmux, not here");
    }
    start_on_pipes(path, args, options);
}

void Process::start_on_pipes(const std::string& path, const std::vector<std::string>& args,
                             const ProcessOptions& options) {
    std::vector<std::string> words = options.wrapper;
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    const std::string program = windows_program(words[0]);
    if (program.empty()) {
        h_.native = {"env"};
        for (const auto& name : options.unset) {
            h_.native.insert(h_.native.end(), {"-u", name});
        }
        for (const auto& [name, value] : options.env) {
            h_.native.push_back(name + "=" + linux_word(value));
        }
        const std::vector<std::string> through = through_emulator(words);
        h_.native.insert(h_.native.end(), through.begin(), through.end());
        h_.native.push_back(options.cwd); // taken off again by finish
        return;
    }
    words[0] = program;
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        *word = for_windows(*word);
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
    if (CreatePipe(&in_read, &in_write, &inherit, 0) == 0 ||
        CreatePipe(&out_read, &out_write, &inherit, 0) == 0 ||
        CreatePipe(&err_read, &err_write, &inherit, 0) == 0) {
        throw std::runtime_error("CreatePipe failed");
    }
    for (HANDLE own : {in_write, out_read, err_read}) {
        SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    }
    if (options.stdout_mode == Stdout::DevFull) {
        throw std::runtime_error("Windows has no full device");
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    std::wstring line = wide(command_line(words));
    std::wstring environment = environment_block(options);
    const std::wstring cwd = wide(windows_path(options.cwd));
    PROCESS_INFORMATION started{};
    // Under load wine now and then fails a start that succeeds when tried
    // again: a few tries, a moment apart.
    BOOL ok = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 5 && ok == 0; ++attempt) {
        if (attempt > 0) {
            Sleep(100);
        }
        ok = CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                            CREATE_UNICODE_ENVIRONMENT, environment.data(),
                            cwd.empty() ? nullptr : cwd.c_str(), &startup, &started);
        error = ok == 0 ? GetLastError() : 0;
    }
    for (HANDLE theirs : {in_read, out_write, err_write}) {
        CloseHandle(theirs);
    }
    if (ok == 0) {
        for (HANDLE own : {in_write, out_read, err_read}) {
            CloseHandle(own);
        }
        throw std::runtime_error("CreateProcessW failed for " + program + ": error " +
                                 std::to_string(error));
    }
    CloseHandle(started.hThread);
    h_.process = started.hProcess;
    h_.pid = started.dwProcessId;
    h_.in = in_write;
    h_.reads = std::make_shared<PipeReads>();
    if (options.stdout_mode == Stdout::ClosedPipe) {
        CloseHandle(out_read);
        --h_.reads->open;
    } else {
        read_on_thread(out_read, h_.reads, &PipeReads::out);
    }
    read_on_thread(err_read, h_.reads, &PipeReads::err);
}

Process::~Process() {
    if (h_.process != nullptr) {
        if (!reaped_) {
            TerminateProcess(h_.process, 1);
        }
        CloseHandle(h_.process);
    }
    close_input();
}

std::string Process::read_out(std::size_t n, int ms) {
    if (h_.reads) {
        std::unique_lock<std::mutex> held(h_.reads->lock);
        h_.reads->changed.wait_for(held, std::chrono::milliseconds(ms), [&] {
            return h_.reads->out.size() >= n || h_.reads->open == 0;
        });
        result_.out = h_.reads->out.substr(0, n);
    }
    return result_.out;
}

bool Process::ended_within(int ms) const {
    return h_.process != nullptr &&
           WaitForSingleObject(h_.process, static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
}

void Process::close_input() {
    if (h_.in != nullptr) {
        CloseHandle(h_.in);
        h_.in = nullptr;
    }
}

void Process::write_input(const std::string& bytes) {
    DWORD n = 0;
    for (std::size_t done = 0; h_.in != nullptr && done < bytes.size(); done += n) {
        if (WriteFile(h_.in, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                      nullptr) == 0) {
            return;
        }
    }
}

void Process::type(const std::string& keys) {
    write_input(keys);
}

namespace {

std::size_t count_of(const std::string& text, const std::string& wanted) {
    std::size_t n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos;
         at = text.find(wanted, at + wanted.size())) {
        ++n;
    }
    return n;
}

bool ends_with(const std::string& text, const std::string& wanted) {
    return text.size() >= wanted.size() &&
           text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0;
}

// Waits until done holds of the output read so far, which out then holds,
// or ms pass.
bool wait_for_output(const ProcessHandles& h, std::string& out,
                     const std::function<bool(const std::string&)>& done, int ms) {
    if (!h.reads) {
        return done(out);
    }
    std::unique_lock<std::mutex> held(h.reads->lock);
    h.reads->changed.wait_for(held, std::chrono::milliseconds(ms),
                              [&] { return done(h.reads->out) || h.reads->open == 0; });
    out = h.reads->out;
    return done(out);
}

} // namespace

bool Process::wait_for(const std::string& wanted, int ms) {
    return wait_for_output(
        h_, result_.out, [&](const std::string& out) { return ends_with(out, wanted); }, ms);
}

bool Process::wait_for_count(const std::string& wanted, std::size_t times, int ms) {
    return wait_for_output(
        h_, result_.out, [&](const std::string& out) { return count_of(out, wanted) >= times; },
        ms);
}

const std::string& Process::screen(int ms) {
    wait_for_output(
        h_, result_.out, [](const std::string&) { return false; }, ms);
    return result_.out;
}

ProcessResult Process::finish(const std::string& input, int ms) {
    if (!h_.native.empty()) {
        const std::string cwd = h_.native.back();
        h_.native.pop_back();
        NativeResult done = run_native(h_.native, cwd, input, ms);
        result_.out = std::move(done.out);
        result_.err = std::move(done.err);
        result_.exit_status = done.status;
        result_.timed_out = done.timed_out;
        reaped_ = true;
        return result_;
    }
    // The input goes in from a thread of its own: a program may write all
    // its output before it reads.
    std::thread writer([this, input] {
        write_input(input);
        close_input();
    });
    wait_until(GetTickCount64() + static_cast<ULONGLONG>(ms));
    writer.join();
    return result_;
}

// Waits for the process, ended at the deadline, and for the ends of its
// output (which a process it started may still hold open: not past a
// second more).
void Process::wait_until(long long deadline_ms) {
    // Wine tells a process's peak working set only while the process runs:
    // it is read as the process is waited for, every 10 ms.
    long peak_kib = 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(h_.process, &memory, sizeof memory) != 0) {
            peak_kib = std::max(peak_kib, static_cast<long>(memory.PeakWorkingSetSize / 1024));
        }
        if (WaitForSingleObject(h_.process, 10) == WAIT_OBJECT_0) {
            break;
        }
        if (static_cast<long long>(GetTickCount64()) > deadline_ms) {
            result_.timed_out = true;
            TerminateProcess(h_.process, 1);
            WaitForSingleObject(h_.process, INFINITE);
            break;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(h_.process, &code);
    result_.exit_status = static_cast<int>(code);
    result_.peak_kib = peak_kib;
    reaped_ = true;
    std::unique_lock<std::mutex> held(h_.reads->lock);
    h_.reads->changed.wait_for(held, std::chrono::seconds(1), [&] { return h_.reads->open == 0; });
    result_.out = h_.reads->out;
    result_.err = h_.reads->err;
}

// Under Z:\tmp, the Linux /tmp, where the Linux tools the tests run see
// the same files by their Linux paths.
TempDir::TempDir() {
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "Z:\\tmp\\dostest." + std::to_string(pick() % 1000000000);
        std::error_code error;
        if (std::filesystem::create_directory(name, error)) {
            path_ = name;
            return;
        }
    }
    throw std::runtime_error("could not make a directory under Z:\\tmp");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// relative is UTF-8, which a path made from a narrow string would take for
// the C run-time's own code page.
void TempDir::write_file(const std::string& relative, const std::string& content) const {
    const std::u8string utf8(relative.begin(), relative.end());
    const std::filesystem::path target = std::filesystem::path(path_) / std::filesystem::path(utf8);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
}

} // namespace e2e
