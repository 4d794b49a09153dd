// Whether curses can drive the terminal, asked before anything else
// happens; term.h stays out of the other terminal files, whose names its
// macros would take.
#include <unistd.h>

#include "platform/terminal.h"
#include "platform/terminal_internal.h"

#if __has_include(<ncursesw/term.h>)
#include <ncursesw/term.h>
#else
#include <term.h>
#endif

// The terminal's description is looked up without a byte sent to the
// terminal; newterm() makes its own later.
bool terminal_usable()
{
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
    del_curterm(cur_term);
    return true;
}
