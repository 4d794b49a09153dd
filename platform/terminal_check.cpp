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

namespace {

// A face needs the cursor placed anywhere.  A printing terminal cannot
// take back what it printed, and a generic type (dumb, unknown, a bare
// network or dial-up line) says nothing of what the real one can do.
bool can_draw_a_screen()
{
    const char* cup = terminal::string_capability("cup");
    bool places_cursor = cup != nullptr && cup[0] != '\0';
    return places_cursor && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
}

}  // namespace

// The terminal's description is looked up without a byte sent to the
// terminal; newterm() makes its own later.
bool terminal_usable()
{
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
    bool usable = can_draw_a_screen();
    del_curterm(cur_term);
    return usable;
}
