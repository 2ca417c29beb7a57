/*
 * Splits a DOS path into its components and walks them through callbacks that know the actual
 * directories. Parsing keeps "." and ".." as they stand; the walk resolves them. Beside the
 * callbacks' own position the walk keeps a list of the names entered, which guards the root and
 * supplies the place named in a reason.
 */
#include "dos/host/drives/dos_path.h"

#include "dos/host/process/stderr_line.h"

#include <algorithm>

namespace dos::host {

namespace {

bool separator(char c) {
    return c == '\\' || c == '/';
}

char lower(char c) {
    // ASCII letters only, whatever the locale; other bytes compare as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "\A\B" for the names, "\" for none.
std::string path_text(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += '\\';
        text += name;
    }
    return text.empty() ? "\\" : text;
}

} // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool parse_dos_path(std::string_view text, DosPath& out, std::string& reason) {
    out.components.clear();
    // Counted as the host's lines count it: by byte (on Windows a byte that
    // was no text, now U+FFFD, as one).
    if (leading_text(text, longest_dos_path).size() < text.size()) {
        reason = "longer than " + std::to_string(longest_dos_path) + " characters";
        return false;
    }
    // One separator may open the path and one may close it.
    if (!text.empty() && separator(text.front())) {
        // Just one separator is taken off each end: "\GAMES\" becomes "GAMES" and "\" the root,
        // while "\\A" leaves "\A", whose first component is empty and is refused below.
        text.remove_prefix(1);
    }
    if (!text.empty() && separator(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return true;
    }
    for (;;) {
        const auto end = std::find_if(text.begin(), text.end(), separator);
        const std::string_view component =
            text.substr(0, static_cast<std::size_t>(end - text.begin()));
        if (component.empty()) {
            reason = "an empty path component";
            out.components.clear();
            return false;
        }
        out.components.emplace_back(component);
        if (end == text.end()) {
            return true;
        }
        // The closing separator is already gone, so one found here must have a component after it;
        // "A\\" arrives as "A\" and fails on the empty rest.
        text.remove_prefix(component.size() + 1);
    }
}

bool walk_dos_path(const DosPath& path, const PathSteps& steps, std::string& reason) {
    std::vector<std::string> where;
    for (const std::string& name : path.components) {
        if (name == ".") {
            continue;
        }
        // At the root ".." does nothing, and up() is not called, so each call of it undoes one
        // earlier down(). "GAMES\..\..\DOOM" thus looks DOOM up in the root.
        if (name == "..") {
            if (!where.empty()) {
                where.pop_back();
                steps.up();
            }
            continue;
        }
        // On a directory down() has already moved into it, so the name must join the list at once
        // to keep the two positions alike.
        switch (steps.down(name)) {
        case PathLookup::directory:
            where.push_back(name);
            break;
        case PathLookup::file:
            reason = name + " in " + path_text(where) + " is not a directory";
            return false;
        case PathLookup::none:
            reason = "no directory " + name + " in " + path_text(where);
            return false;
        case PathLookup::outside:
            reason = name + " in " + path_text(where) + " leads out of the drive";
            return false;
        }
    }
    return true;
}

} // namespace dos::host
