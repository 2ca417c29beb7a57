#include "tests/support/reference_short_names.h"

#include "dos/host/codepage/oem_names.h"

#include <memory>
#include <set>
#include <string_view>

namespace reference {

namespace {

const std::string_view refused = "\"*+,/:;<=>?[\\]|";
const std::set<std::string> devices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                       "COM3", "COM4", "LPT1", "LPT2", "LPT3"};

struct Name {
    std::string base;
    std::string extension;
    std::string text() const { return extension.empty() ? base : base + "." + extension; }
};

// A byte of the code-page form that a short name holds as it is: printable
// ASCII but the refused marks, and every character of the code page.
bool held_as_is(unsigned char c) {
    return c > 0x20 && c != 0x7F && c != '.' && refused.find(static_cast<char>(c)) == refused.npos;
}

// The host name upper-cased in the code page, one byte per character, with
// a control byte (refused, as one of the host name is) for each lost one.
std::string code_page_form(const std::string& host, const dos::host::CodePageTable& page) {
    std::string out(host.size(), '\0');
    const auto lost = std::make_unique<bool[]>(host.size() + 1);
    const dos::host::OemName name =
        dos::host::oem_upper_name(host, page, reinterpret_cast<uint8_t*>(out.data()), lost.get());
    out.resize(name.length);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (lost[i]) {
            out[i] = '\x01';
        }
    }
    return out;
}

// The name (in its upper-cased code-page form) if it is a valid 8+3 name,
// else nothing.
bool valid_name(const std::string& host, Name& out) {
    const std::size_t dot = host.find('.');
    out.base = host.substr(0, dot);
    out.extension = dot == std::string::npos ? "" : host.substr(dot + 1);
    if (out.base.empty() || out.base.size() > 8 || out.extension.size() > 3 ||
        (dot != std::string::npos && out.extension.empty())) {
        return false;
    }
    for (std::string* part : {&out.base, &out.extension}) {
        for (const char c : *part) {
            if (!held_as_is(static_cast<unsigned char>(c))) {
                return false;
            }
        }
    }
    return true;
}

// The short-name form of part, at most limit characters; lossless says
// whether nothing was dropped, changed or cut.
std::string convert(const std::string& part, std::size_t limit, bool& lossless) {
    std::string out;
    std::size_t i = 0;
    for (; i < part.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        if (c == ' ' || c == '.') {
            lossless = false;
        } else if (held_as_is(c)) {
            out += static_cast<char>(c);
        } else {
            out += '_';
            lossless = false;
        }
    }
    lossless = lossless && i == part.size();
    return out;
}

// The basis name of a name that is not a valid one.
Name basis_of(const std::string& host, bool& lossless) {
    const std::size_t first = host.find_first_not_of(". ");
    if (first == std::string::npos) {
        lossless = false;
        return {"_", ""};
    }
    lossless = first == 0;
    const std::size_t last_dot = host.rfind('.');
    const bool has_extension = last_dot != std::string::npos && last_dot > first;
    Name n;
    n.base = convert(host.substr(first, has_extension ? last_dot - first : std::string::npos), 8,
                     lossless);
    n.extension = has_extension ? convert(host.substr(last_dot + 1), 3, lossless) : "";
    return n;
}

// The lowest free name of basis with a numeric tail, or, once the tails are
// all taken, with five base-36 characters and a one-digit tail.
std::string tailed(const Name& basis, const std::set<std::string>& taken) {
    for (int n = 1; n <= 999999; ++n) {
        const std::string tail = "~" + std::to_string(n);
        const Name name{basis.base.substr(0, 8 - tail.size()) + tail, basis.extension};
        if (taken.count(name.text()) == 0) {
            return name.text();
        }
    }
    const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int count = 0; count < 36 * 36 * 36 * 36 * 36; ++count) {
        std::string counted = basis.base.substr(0, 1);
        for (int place = 36 * 36 * 36 * 36; place >= 1; place /= 36) {
            counted += digits[static_cast<std::size_t>(count / place % 36)];
        }
        for (int n = 1; n <= 9; ++n) {
            const Name name{counted + "~" + std::to_string(n), basis.extension};
            if (taken.count(name.text()) == 0) {
                return name.text();
            }
        }
    }
    return "";
}

} // namespace

std::vector<std::string> short_names(const std::vector<std::string>& host_names,
                                     const dos::host::CodePageTable& page) {
    // The names as the code page has them, from here on.
    std::vector<std::string> forms;
    for (const std::string& host : host_names) {
        forms.push_back(code_page_form(host, page));
    }
    std::vector<std::string> out(forms.size());
    std::set<std::string> taken;
    // First the valid 8+3 names in order; the first of a name keeps it.
    std::vector<bool> settled(forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i) {
        Name n;
        const std::string& host = forms[i];
        settled[i] = host.empty() || host[0] == '.';
        if (!settled[i] && valid_name(host, n) && devices.count(n.base) == 0 &&
            taken.insert(n.text()).second) {
            out[i] = n.text();
            settled[i] = true;
        }
    }
    // Then every other name in order: its basis if nothing was lost and it
    // is free, else the basis with the lowest free tail.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (settled[i]) {
            continue;
        }
        Name basis;
        bool lossless = false;
        if (!valid_name(forms[i], basis)) {
            basis = basis_of(forms[i], lossless);
        }
        lossless = lossless && devices.count(basis.base) == 0;
        out[i] = lossless && taken.count(basis.text()) == 0 ? basis.text() : tailed(basis, taken);
        taken.insert(out[i]);
    }
    return out;
}

} // namespace reference
