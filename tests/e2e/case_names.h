// Names for parameterised cases.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace e2e {

// Names parameterised cases after their description: letters and digits
// kept, every other character "_".
struct NameFromDescription {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* p = info.param.name; *p != 0; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
        }
        return name;
    }
};

} // namespace e2e
