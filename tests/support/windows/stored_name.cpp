/*
 * Drops trailing dots and spaces from a name: "a.b. ." gives "a.b", "..." gives "".
 */
#include "tests/support/listing_text.h"

namespace e2e {

std::string stored_name(const std::string& written) {
    const std::size_t end = written.find_last_not_of(". ");
    return end == std::string::npos ? std::string() : written.substr(0, end + 1);
}

} // namespace e2e
