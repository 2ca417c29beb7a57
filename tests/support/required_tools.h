// The programs some tests run (mkfs.fat, mtools, faketime, sfdisk): where
// they are looked for, and what a test does when one is missing.
#pragma once

#include <initializer_list>
#include <string>

namespace e2e {

// PATH with the sbin directories after it, where mkfs.fat and sfdisk live.
const std::string& tool_path();

bool have_tool(const std::string& name);

// Called from a fixture's SetUp (or a test body, which must then return
// when the test is skipped or has failed): when one of the tools is
// missing, fails the test naming it, or skips the test with that message
// under SKIP_TOOL_TESTS=1.
void require_tools(std::initializer_list<const char*> names);

} // namespace e2e
