#include "tests/support/target_emulator.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// The emulator's words, as the build gives them, blank-separated.
std::vector<std::string> emulator_words() {
    std::istringstream text(TARGET_EMULATOR);
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

// The ELF header bytes that tell an executable's class, byte order and
// machine; empty when path names no ELF file.
std::string elf_kind(const std::string& path) {
    constexpr std::array<char, 4> elf_magic{'\x7f', 'E', 'L', 'F'};
    std::ifstream file(path, std::ios::binary);
    std::array<char, 20> header{};
    if (!file.read(header.data(), header.size()) ||
        std::memcmp(header.data(), elf_magic.data(), elf_magic.size()) != 0) {
        return {};
    }
    return {header[4], header[5], header[18], header[19]};
}

} // namespace

bool under_emulator() {
    return !emulator_words().empty();
}

std::vector<std::string> through_emulator(std::vector<std::string> words) {
    const std::vector<std::string> emulator = emulator_words();
    if (emulator.empty()) {
        return words;
    }
    // Under the emulator, /proc/self/exe is this test's own executable.
    const std::string own = elf_kind("/proc/self/exe");
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (word->find('/') != std::string::npos && elf_kind(*word) == own) {
            words.insert(word, emulator.begin(), emulator.end());
            break;
        }
    }
    return words;
}

void drop_emulator_report(std::string& text) {
    if (!under_emulator()) {
        return;
    }
    const std::size_t at = text.find("qemu: uncaught target signal ");
    const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) {
        text.erase(at, end + 1 - at);
    }
}

} // namespace e2e
