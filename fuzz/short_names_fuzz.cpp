// The host short-name generator: the names of one directory in, in
// directory order, one per input line; unique valid 8+3 names out, the
// same, name by name, as the plain reference generator's, in every code
// page.
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/short_names/short_names.h"
#include "fuzz/fuzz_checks.h"
#include "tests/support/reference_short_names.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t max_names = 512;
constexpr std::size_t max_name_length = 255; // NAME_MAX

constexpr std::string_view refused_marks = "\"*+,/:;<=>?[\\]|";

// A byte a short name may hold: printable ASCII that DOS takes in a name,
// in upper case, or a character of the code page.
bool short_name_byte(char ch) {
    const auto c = static_cast<uint8_t>(ch);
    return c >= 0x80 || (c > 0x20 && c < 0x7F && c != '.' && !(c >= 'a' && c <= 'z') &&
                         refused_marks.find(ch) == std::string_view::npos);
}

// Bytes every DOS accepts in a name as they are (apart from case): ASCII
// ones, and any character of the code page.
bool plain_byte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           static_cast<uint8_t>(c) >= 0x80 ||
           std::string_view("!#$%&()-@^_`{}~").find(c) != std::string_view::npos;
}

bool well_formed(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) {
        return false;
    }
    if (dot != std::string::npos && extension.empty()) {
        return false;
    }
    return std::all_of(base.begin(), base.end(), short_name_byte) &&
           std::all_of(extension.begin(), extension.end(), short_name_byte);
}

// The host name upper-cased in the code page; "" where a character is lost.
std::string upper_case(const std::string& s, const dos::host::CodePageTable& page) {
    std::string out(s.size(), '\0');
    const dos::host::OemName name =
        dos::host::oem_upper_name(s, page, reinterpret_cast<uint8_t*>(out.data()));
    out.resize(name.lossy ? 0 : name.length);
    return out;
}

bool device(const std::string& upper_name) {
    const std::string base = upper_name.substr(0, upper_name.find('.'));
    static const std::set<std::string> devices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                  "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    return devices.count(base) != 0;
}

// A host name that is its own short name once upper-cased in the code
// page: 8+3 of plain bytes, nothing lost, and no device.
bool keeps_its_name(const std::string& upper) {
    return !upper.empty() && well_formed(upper) &&
           std::all_of(upper.begin(), upper.end(),
                       [](char c) { return c == '.' || plain_byte(c); }) &&
           !device(upper);
}

std::vector<std::string> split_names(const uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size() && names.size() < max_names) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        // A host name is never empty, holds neither "/" nor NUL, and stands only
        // once in its directory.
        std::string name = input.substr(start, std::min(end - start, max_name_length));
        name.erase(
            std::remove_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; }),
            name.end());
        if (!name.empty() && seen.insert(name).second) {
            names.push_back(name);
        }
        start = end + 1;
    }
    return names;
}

// The generator's names for hosts under one code page, checked.
void check_names(const std::vector<std::string>& hosts, const dos::host::CodePageTable& page) {
    using fuzzcheck::require;
    const std::vector<std::string> shorts = dos::host::short_names_of(hosts, page);
    require(shorts.size() == hosts.size(), "one short name per host name");
    require(dos::host::short_names_of(hosts, page) == shorts,
            "the same names give the same short names");
    require(reference::short_names(hosts, page) == shorts,
            "the names are the reference generator's, in order");

    std::set<std::string> given;
    std::set<std::string> kept_upper; // valid names already settled
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string& host = hosts[i];
        const std::string& name = shorts[i];
        if (name.empty()) {
            require(host[0] == '.' || host.find_first_not_of(". ") == std::string::npos,
                    "only a hidden name, or one of nothing but dots and blanks, has no short name");
            continue;
        }
        require(host[0] != '.', "a hidden name gets no short name");
        require(well_formed(name), "a short name is 1-8 characters, then 1-3 after a dot");
        require(given.insert(name).second, "short names are unique in the directory");
        const std::string upper = upper_case(host, page);
        if (keeps_its_name(upper) && kept_upper.insert(upper).second) {
            require(name == upper, "the first valid 8+3 name of its kind keeps its own name");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<std::string> hosts = split_names(data, size);
    for (const dos::host::CodePageTable& page : dos::host::code_page_tables) {
        check_names(hosts, page);
    }
    return 0;
}
