// The host's own word to the user, outside the program's output: one line
// on standard error in the usual "PROGRAM: ..." form. Every line the host
// writes there is made by stderr_line, which shows each byte that is
// not printable ASCII as "?": the values of settings, paths and names come
// from outside, and a control byte or a byte from 80h (a C1 control such as
// 9Bh, the 8-bit CSI, alone or inside a UTF-8 sequence) must not reach a
// terminal as it is.
#pragma once

#include <string>
#include <string_view>

namespace dos::host {

// text with every byte outside 20h-7Eh (control bytes, DEL and every byte
// from 80h) as "?". Where the host's text comes as UTF-16 (Windows), a
// U+FFFD counts as the one byte it stands for, so that a line shows what
// the same bytes give on Linux.
std::string printable_ascii(std::string_view text);

// The first count bytes of text at most, counted as printable_ascii counts
// them.
std::string_view leading_text(std::string_view text, std::size_t count);

// What goes before each line, so that the line comes after everything the
// program wrote before it: standard output's buffered bytes flushed.
// before(context) is called once before each line; nullptr for nothing.
void set_before_stderr_line(void (*before)(void* context), void* context);

// "PROGRAM: line" and a line end, the program's name and the line as
// printable_ascii shows them.
std::string stderr_line(std::string_view program, std::string_view line);

// Writes text, a whole line that stderr_line made, to standard error, once
// what goes before each line is done.
void write_to_stderr(const std::string& text);

// Writes the line of this program (stderr_line) to standard error.
void report_to_stderr(const std::string& line);

} // namespace dos::host
