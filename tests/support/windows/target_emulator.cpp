#include "tests/support/target_emulator.h"

#include "tests/support/windows/host_paths.h"

#include <sstream>

namespace e2e {

namespace {

// How a Linux program starts a Windows one: wine, with the build's prefix
// and settings, as the build gives them, blank-separated.
std::vector<std::string> emulator_words() {
    std::istringstream text(TARGET_EMULATOR);
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

// Whether path names a Windows program of this build (not, say, a
// self-extracting archive a test made, which a tool only reads).
bool built_program(const std::string& path) {
    const std::string tree = BUILD_DIR "/";
    return path.compare(0, tree.size(), tree) == 0 && !windows_program(path).empty();
}

} // namespace

bool under_emulator() {
    return true;
}

// The words of a Linux program's command line (faketime, then the program
// it runs): a word after the first that names a Windows program of this
// build gets wine's words before it and is given as its Linux path.
std::vector<std::string> through_emulator(std::vector<std::string> words) {
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (word != words.begin() && built_program(*word)) {
            const std::string program = windows_program(*word);
            *word = linux_word(program);
            const std::vector<std::string> emulator = emulator_words();
            words.insert(word, emulator.begin(), emulator.end());
            break;
        }
    }
    return words;
}

// Wine, run with WINEDEBUG=-all, adds nothing of its own.
void drop_emulator_report(std::string&) {}

} // namespace e2e
