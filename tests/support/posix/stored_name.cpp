/*
 * Returns the name as given, trailing dots and blanks included.
 */
#include "tests/support/listing_text.h"

namespace e2e {

std::string stored_name(const std::string& written) {
    return written;
}

} // namespace e2e
