// The modes of the console the program reads and writes, as the shared
// console side works them: taken for the run (keys unechoed, one at a time)
// and given back at its end. Each platform's folder gives the console's own
// session: a terminal's modes on POSIX, the console's modes on Windows.
#pragma once

namespace dos::host {

class ConsoleModes {
  public:
    // Whether the program reads keys typed at a console (else a pipe or a
    // file).
    virtual bool is_terminal() const = 0;
    // Puts the program's modes in force where they are not yet. True when
    // the mode of the console read is in force.
    virtual bool take() = 0;
    // The user's modes back for good: the program is ending.
    virtual void release() = 0;

  protected:
    ~ConsoleModes() = default;
};

} // namespace dos::host
