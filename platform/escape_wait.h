// How long a lone ESC byte waits for the rest of a key's sequence before
// it counts as the ESC key, on a terminal without the progressive keyboard
// protocol.  Free of curses, so that tests can reach it.
#pragma once

namespace terminal {

// Long enough for an arrow's bytes split by a slow link, short enough that
// ESC still feels immediate.
constexpr int ESCAPE_WAIT_DEFAULT_MS = 100;
// Longer, ESC would seem not to work at all.
constexpr int ESCAPE_WAIT_MAX_MS = 2000;

// The wait ESCDELAY asks for, in milliseconds as curses reads it: digits
// only, 0 to ESCAPE_WAIT_MAX_MS; the default for anything else or none.
int escape_wait_ms(const char* escdelay);

}  // namespace terminal
