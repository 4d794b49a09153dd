// Writes to a terminal that nobody may be reading (a stalled link): they
// give up at a deadline instead of holding the program.  Free of curses,
// so that tests can reach it.
#pragma once
#include <cstdint>
#include <string_view>

namespace terminal {

// Writes bytes to fd until all went, an error, or the monotonic clock
// reaches deadline_ms.  The descriptor is non-blocking meanwhile (and left
// as found), and a full terminal is waited for asleep in poll(), never
// retried in a loop.  True when all of it went.
bool write_before(int fd, std::string_view bytes, uint64_t deadline_ms);

}  // namespace terminal
