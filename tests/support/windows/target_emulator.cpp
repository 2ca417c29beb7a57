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

} // namespace

bool under_emulator() {
    return true;
}

// The words of a Linux program's command line (faketime, then the program
// it runs): a word after the first that names a Windows program gets wine's
// words before it and is given as its Linux path.
std::vector<std::string> through_emulator(std::vector<std::string> words) {
    for (auto word = words.begin(); word != words.end(); ++word) {
        const std::string program = windows_program(*word);
        if (word != words.begin() && !program.empty()) {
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
