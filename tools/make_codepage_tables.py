#!/usr/bin/env python3
"""Writes dos/host/codepage/codepage_tables.h and codepage_tables.cpp: the OEM
code pages the DOS layer knows, as data, with their count. Both files go
through clang-format (the checked-in .clang-format), so that they are
written as the formatting check wants them.

Where the data comes from:
- The mapping of bytes 80h-FFh to Unicode is Python's own codec of each code
  page (the "cp437", "cp850", "cp852" and "cp866" codecs of the standard
  library, made from the Unicode Consortium's mapping files VENDORS/MICSFT/PC).
- The upper-case table is the one DOS's country information (function 65h,
  subfunction 02h) gives for the code page, made by its rule: a lower-case
  Latin or Cyrillic letter whose upper-case twin is in the code page becomes
  that twin; one without a twin becomes its plain ASCII letter (the letter
  with its accents taken off, by Unicode's canonical decomposition); every
  other byte stays (ß, the Greek letters that code page 437 holds as
  mathematical signs, the box-drawing characters). A code page holding a
  lower-case letter of another script stops the generator, naming the
  letters, unless the page lists them in KEPT_AS_SIGNS: the rule would give
  them no upper case without anyone deciding so.

The usage text, the README and the manual pages name the code pages too;
tests/dos/host/codepage/codepage_tables_test.cpp checks that they agree
with the tables.

Run from the top of the tree: python3 tools/make_codepage_tables.py
"""

import os
import shutil
import subprocess
import sys
import unicodedata

CODE_PAGES = [437, 850, 852, 866]
OUTPUT_DIR = "dos/host/codepage"

# Letters a code page holds as signs rather than as text, which DOS's
# upper-case table keeps as they are: 437's Greek letters are mathematical
# signs, and the micro sign is a unit.
KEPT_AS_SIGNS = {
    437: "\u03b1\u03b4\u03b5\u03c0\u03c3\u03c4\u03c6\u00b5",
    850: "\u00b5",
}


def to_unicode(number):
    return [bytes([b]).decode("cp%d" % number) for b in range(0x80, 0x100)]


def cased_letter(ch):
    name = unicodedata.name(ch, "")
    return name.startswith("LATIN SMALL LETTER") or name.startswith("CYRILLIC SMALL LETTER")


def check_case_rule(number, chars):
    """Stops for a lower-case letter that the case rule does not know."""
    kept = KEPT_AS_SIGNS.get(number, "")
    unknown = [c for c in chars
               if unicodedata.category(c) == "Ll" and not cased_letter(c) and c not in kept]
    if unknown:
        names = ", ".join("U+%04X %s" % (ord(c), unicodedata.name(c, "?")) for c in unknown)
        sys.exit("make_codepage_tables: code page %d holds lower-case letters that the case "
                 "rule (Latin and Cyrillic letters) does not cover: %s. Widen cased_letter, "
                 "or list them in KEPT_AS_SIGNS if DOS keeps them as they are." % (number, names))


def plain_letter(ch):
    base = unicodedata.normalize("NFD", ch)[0]
    return base.upper() if base.isascii() and base.isalpha() else None


def upper_table(number, chars):
    byte_of = {c: 0x80 + i for i, c in enumerate(chars)}
    table = []
    for i, ch in enumerate(chars):
        byte = 0x80 + i
        if cased_letter(ch):
            twin = ch.upper()
            if len(twin) == 1 and twin != ch and twin.isascii():
                byte = ord(twin)
            elif len(twin) == 1 and twin != ch and twin in byte_of:
                byte = byte_of[twin]
            elif len(twin) == 1 and twin != ch:
                plain = plain_letter(ch)
                if plain is not None:
                    byte = ord(plain)
        table.append(byte)
    return table


def rows(values, width, fmt):
    out = []
    for i in range(0, len(values), width):
        out.append("         " + ", ".join(fmt(v) for v in values[i:i + width]) + ",")
    return "\n".join(out)


def table_text(number):
    chars = to_unicode(number)
    check_case_rule(number, chars)
    upper = upper_table(number, chars)
    by_unicode = sorted((ord(c), 0x80 + i) for i, c in enumerate(chars))
    return "\n".join([
        "    CodePageTable{",
        "        %d," % number,
        "        {{",
        rows([ord(c) for c in chars], 8, lambda v: "0x%04X" % v),
        "        }},",
        "        {{",
        rows(upper, 16, lambda v: "0x%02X" % v),
        "        }},",
        "        {{",
        rows(by_unicode, 4, lambda p: "{0x%04X, 0x%02X}" % p),
        "        }},",
        "    },",
    ])


HEADER = """// The OEM code pages as data: made by tools/make_codepage_tables.py, with
// codepage_tables.cpp; do not edit. Bytes 00h-7Fh are ASCII in every one of
// them; the tables hold bytes 80h-FFh, index 0 being byte 80h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dos::host {

struct UnicodeByte {
    char32_t unicode;
    uint8_t byte;
};

struct CodePageTable {
    uint16_t number;
    std::array<char32_t, 128> unicode;       // the character of each byte
    std::array<uint8_t, 128> upper;          // DOS's upper-case table
    std::array<UnicodeByte, 128> by_unicode; // the bytes, sorted by character
};

// The number of code pages.
inline constexpr std::size_t code_page_count = %d;

extern const std::array<CodePageTable, code_page_count> code_page_tables;

} // namespace dos::host
"""


def source_text():
    return "\n".join([
        "// Generated by tools/make_codepage_tables.py from Python's codecs; do not edit.",
        "// For each code page: the Unicode character of bytes 80h-FFh, DOS's",
        "// upper-case table for them, and the same characters sorted by code point.",
        '#include "dos/host/codepage/codepage_tables.h"',
        "",
        "namespace dos::host {",
        "",
        "const std::array<CodePageTable, code_page_count> code_page_tables = {{",
        "\n".join(table_text(n) for n in CODE_PAGES),
        "}};",
        "",
        "} // namespace dos::host",
        "",
    ])


def formatted(text, path):
    """text as clang-format lays it out with the checked-in .clang-format."""
    tool = shutil.which("clang-format")
    if tool is None:
        sys.exit("make_codepage_tables: clang-format not found (tools/install-test-deps.sh "
                 "installs it with the extra group)")
    return subprocess.run([tool, "--style=file", "--assume-filename=" + path], input=text,
                          capture_output=True, text=True, check=True).stdout


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else OUTPUT_DIR
    outputs = {
        "codepage_tables.h": HEADER % len(CODE_PAGES),
        "codepage_tables.cpp": source_text(),
    }
    for name, text in outputs.items():
        # Formatted as if it stood in the tree, whatever out_dir is.
        text = formatted(text, os.path.join(OUTPUT_DIR, name))
        with open(os.path.join(out_dir, name), "w", encoding="ascii") as f:
            f.write(text)


if __name__ == "__main__":
    main()
