#include "console/records/console_unit.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

struct KnownUnit {
    std::string_view name;
    UnitName unit;
};

// The console under both its names, the serial line and the printer.
constexpr std::array<KnownUnit, 5> known_units = {{
    {"USER", UnitName::User},
    {"CON", UnitName::Con},
    {"LINE", UnitName::Line},
    {"LPT1", UnitName::Lpt1},
    {"PRN", UnitName::Prn},
}};

bool same_name(std::string_view given, std::string_view known) {
    if (given.size() != known.size()) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(given[i])) != known[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Names compare without regard to case, trailing blanks dropped.
UnitName recognise_unit_name(const char* name, uint16_t length) {
    std::string_view given(name, length);
    while (!given.empty() && given.back() == ' ') {
        given.remove_suffix(1);
    }
    for (const KnownUnit& known : known_units) {
        if (same_name(given, known.name)) {
            return known.unit;
        }
    }
    return UnitName::Unknown;
}
