// Helpers of the end-to-end tests over disk images: running dosfstools,
// mtools and sfdisk, reading and patching image bytes, mtools's own view of
// a directory as listing lines, and drivelist with given drive settings.
#pragma once

#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fat_tools {

using transcript::end_of_input_report;
using transcript::prompt;

// Runs a tool; its output, and a test failure if it does not succeed.
inline std::string tool(std::vector<std::string> words, const std::string& input = "") {
    e2e::ProcessOptions options;
    options.input = input;
    options.env = {{"PATH", e2e::tool_path()}, {"MTOOLS_SKIP_CHECK", "1"}, {"LC_ALL", "C"}};
    const std::string last = words.back();
    words.pop_back();
    options.wrapper = words;
    const e2e::ProcessResult result = e2e::run_process(last, options);
    EXPECT_EQ(result.exit_status, 0) << (words.empty() ? last : words[0]) << ": " << result.err;
    return result.out;
}

// A FAT image dir/name made by mkfs.fat with the arguments mkfs (its size
// in KiB first); its path.
inline std::string make_image(const std::string& dir, const std::string& name,
                              const std::vector<std::string>& mkfs) {
    std::string image = dir + "/" + name;
    std::vector<std::string> words = {"mkfs.fat", "--invariant", "-C", image};
    words.insert(words.end(), mkfs.begin(), mkfs.end());
    tool(words);
    return image;
}

// length bytes of a file from offset (all of it by default).
inline std::string read_bytes(const std::string& path, uint64_t offset = 0,
                              uint64_t length = UINT64_MAX) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto size = static_cast<uint64_t>(in.tellg());
    std::string bytes(std::min(length, size - std::min(offset, size)), '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void write_bytes_at(const std::string& path, uint64_t offset, const std::string& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A sparse file of size bytes.
inline void make_sparse(const std::string& path, uint64_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .seekp(static_cast<std::streamoff>(size - 1))
        .put('\0');
}

inline uint64_t le(const std::string& bytes, std::size_t at, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) {
        v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

inline std::string le_bytes(uint64_t v, int width) {
    std::string b(static_cast<std::size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
        b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    return b;
}

inline uint64_t be(const std::string& bytes, std::size_t at, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) {
        v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

inline std::string be_bytes(uint64_t v, int width) {
    std::string b = le_bytes(v, width);
    return std::string(b.rbegin(), b.rend());
}

// The files of an image's directory that mdir shows (neither hidden nor
// system), directories left out, as listing lines, in mdir's order.
// image may be IMG@@OFFSET; directory is "/" or "/A/B".
inline std::string mdir_listing(const std::string& image, const std::string& directory = "/") {
    std::stringstream out(tool({"mdir", "-i", image, "::" + directory}));
    std::string lines;
    for (std::string line; std::getline(out, line);) {
        static const std::regex entry("^(\\S{1,8} +(\\S{1,3})?) +(<DIR>|[0-9 ]+ ).*");
        std::smatch m;
        if (line.size() >= 12 && std::regex_match(line, m, entry) && m[3] != "<DIR>") {
            std::string name = line.substr(0, 12);
            for (char& c : name) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            lines += name + "\r\n";
        }
    }
    return lines;
}

struct Outcome {
    std::string out; // without the failure point line of the report
    std::string err;
};

// drivelist typing input, in directory cwd, with only the drive settings
// given (every other DOS_DRIVE_* and DOS_CWD_* removed); a setting of
// another name, such as DOS_CODEPAGE, is passed as given.
inline Outcome run_drivelist(const std::string& input,
                             const std::map<std::string, std::string>& settings,
                             const std::string& cwd) {
    e2e::ProcessOptions options;
    options.input = input;
    options.cwd = cwd;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const char* kind : {"DOS_DRIVE_", "DOS_CWD_"}) {
            const std::string name = kind + std::string(1, letter);
            const auto it = settings.find(name);
            if (it == settings.end()) {
                options.unset.push_back(name);
            } else {
                options.env.emplace_back(name, it->second);
            }
        }
    }
    for (const auto& [name, value] : settings) {
        if (name.rfind("DOS_DRIVE_", 0) != 0 && name.rfind("DOS_CWD_", 0) != 0) {
            options.env.emplace_back(name, value);
        }
    }
    const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
    EXPECT_FALSE(result.timed_out);
    return {e2e::without_pc_line(result.out), result.err};
}

// The screen of a session that types each number once, each with its
// listing lines, then ends at the end of the input.
inline std::string session(const std::vector<std::pair<std::string, std::string>>& listings) {
    std::string out;
    for (const auto& [typed, lines] : listings) {
        out += prompt + typed + "\r\n" + lines + "\r\n";
    }
    return out + prompt + "\r\n" + end_of_input_report;
}

// CRC-32 as GPT uses it, bit by bit.
inline uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFF;
    for (const char ch : bytes) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        }
    }
    return ~c;
}

} // namespace fat_tools
