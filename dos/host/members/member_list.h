// The members of an archive as its readers give them, in the archive's own
// order: each one's path, whether it is a directory, its DOS attributes and
// the date, time and size a directory entry shows. Every path is UTF-8
// with "/" between its components once it is in the list: a reader hands
// over code-page bytes or another separator and the list turns them into
// that form.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

struct Member {
    std::string_view path; // UTF-8, "/" between components
    bool directory = false;
    uint8_t attribute = 0; // DOS attributes: read-only, hidden, system, archive
    uint16_t time = 0;     // DOS time and date words
    uint16_t date = 0;
    uint32_t size = 0;
};

// How a reader's path is written.
struct PathForm {
    bool utf8 = false;      // UTF-8 (else bytes of the code page)
    bool backslash = false; // "\" separates components too
};

class MemberList {
  public:
    explicit MemberList(const CodePageTable& page) : page_(&page) {}

    // Adds member, whose path (as form says it is written) must outlive
    // the list unless the list has to rewrite it, which it then keeps.
    void add(Member member, PathForm form);

    const std::vector<Member>& members() const { return members_; }
    const CodePageTable& page() const { return *page_; }

  private:
    const CodePageTable* page_;
    std::vector<Member> members_;
    std::deque<std::string> rewritten_; // paths the list made; a deque never moves them
};

// The next component of a path (past any "/" and "." components) and rest
// moved past it; empty at the end.
std::string_view next_component(std::string_view& rest);

} // namespace dos::host
