// The texts of drivelist's transcripts that the end-to-end tests compare
// whole outputs with: the prompt, the run-time's report at the end of the
// input (error 1298) but its last line, whose machine values are the
// run-time's own, and a listing line.
#pragma once

#include "tests/support/listing_text.h"

#include <string>

namespace transcript {

inline const std::string prompt = "DRIVE NUMBER";

// The LF the run-time writes first, and the report but its failure point
// line.
inline const std::string end_of_input_report =
    "\r\n? Error: Operation error in file USER\r\n  Error Code 1298, Status  0003\r\n";

// The listing line of an 11-byte directory name "NAME    EXT":
// "NAME     EXT", blanks kept, and CR LF.
inline std::string listing_line(const std::string& name11) {
    return name11.substr(0, 8) + " " + name11.substr(8) + "\r\n";
}

// The same for an 8.3 name written with its dot, such as LETTER.TXT.
inline std::string listing_line_of(const std::string& dotted) {
    return listing_line(e2e::padded(dotted));
}

} // namespace transcript
