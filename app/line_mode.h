// The line mode: the calculator as a conversation of lines, for screen
// readers, Emacs' shell buffers and serial consoles, where no screen can
// be drawn.  Words and numbers as mero -e reads them, one result line each.
#pragma once
#include <cstdint>

#include "app/exit_status.h"

// Where the face cannot be drawn: both standard streams are terminals,
// but TERM names none that places the cursor.
bool line_mode_wanted();

// The whole session, from the lock to the version line; the exit status.
ExitStatus run_line_mode(uint64_t log_limit);
