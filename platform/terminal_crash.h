// Giving the terminal back when the program crashes.  A crash may strike
// inside curses or malloc, so its handler can only write() bytes prepared
// beforehand and tcsetattr() modes saved beforehand.  Free of curses, so
// that tests can reach it.
#pragma once
#include <termios.h>

#include <cstddef>

namespace terminal {

// The signals of a fault or an abort get a handler (on a stack of its
// own, so that a stack overflow still runs it) that gives the terminal
// back if it is ours and then lets the signal end the program as it would
// have: no save, the state may be corrupt.  SIGSYS and SIGTRAP take this
// path too when no one sent them (ending_signals.h).
void install_crash_handlers();
// What a crash writes to fd, and the modes it restores there (none for
// null).  Leaves the restore disarmed; false, with nothing kept, when the
// bytes do not fit.
bool set_crash_restore(int fd, const char* bytes, size_t size, const termios* modes);
// Whether the terminal is ours just now, so that a crash gives it back.
void arm_crash_restore(bool armed);
bool crash_restore_armed();

}  // namespace terminal
