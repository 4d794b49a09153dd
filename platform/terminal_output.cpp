// The terminal's output side.  Curses draws through a descriptor of its
// own, which a quit cuts off (points at /dev/null): a terminal nobody reads
// (a stalled link) then cannot hold curses inside a write, and no quit
// waits on it.  The terminal is given back by the bytes and modes curses
// would have used, written here with a deadline.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/key_reports.h"
#include "platform/terminal.h"
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

// The terminal written to, and how it was found, to be given back so.
struct Output {
    int terminal_fd = STDOUT_FILENO;  // the terminal itself, never cut off
    termios shell_modes{};            // its modes as found
    bool have_shell_modes = false;    // tcgetattr told them
    int found_flags = -1;             // the terminal's file status flags as found
} output;

// Left out of Output, because an ending signal's handler cuts curses off
// through them.
int curses_fd = -1;  // curses' own descriptor of the terminal
int null_fd = -1;    // where it writes once cut off
volatile std::sig_atomic_t curses_cut_off = 0;

// Curses draws on the terminal even when standard output is redirected,
// which leaves standard output to the version line alone.
int open_terminal_fd()
{
    if (isatty(STDOUT_FILENO)) return STDOUT_FILENO;
    int tty = open("/dev/tty", O_WRONLY | O_CLOEXEC);
    return tty >= 0 ? tty : STDOUT_FILENO;
}

// A capability's text without its padding ($<5>), which nobody waits
// for; nothing when the terminal lacks it.
std::string without_padding(const char* value)
{
    if (value == nullptr) return {};
    std::string text;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        text += *p;
    }
    return text;
}

std::string capability(const char* name) { return without_padding(string_capability(name)); }

// Curses speaks the xterm mouse protocol when the description names a
// mouse (kmous) or the terminal is an xterm; XM, where present, is its
// switch, else it uses mode 1000, with 1006 on terminals that report the
// SGR way.  Switching a mode off that is off does nothing.
std::string mouse_off()
{
    if (const char* xm = string_capability("XM")) {
        const char* off = tiparm(xm, 0);
        return off ? off : "";
    }
    const char* name = termname();
    if (!capability("kmous").empty() || (name != nullptr && std::strstr(name, "xterm") != nullptr))
        return "\033[?1006l\033[?1000l";
    return {};
}

// What endwin() undoes, in its order: paste marking off, mouse reporting
// off, plain attributes, the cursor shown, keypad transmit off, the
// alternate screen left; and before that the keyboard protocol popped if
// pushed.  An orderly end also clears the screen in the terminal's own
// colours, with the cursor on its last row, for a terminal without an
// alternate screen, which keeps showing what is left there.
std::string give_back_bytes(bool clear_screen)
{
    std::string bytes = (speaks_ansi() ? PASTE_MARKING_OFF : "") + mouse_off() + capability("sgr0");
    if (clear_screen) {
        bytes += capability("op") + capability("clear");
        if (const char* cup = string_capability("cup"))
            bytes += without_padding(tiparm(cup, LINES > 0 ? LINES - 1 : 0, 0));
    }
    for (const char* name : {"cnorm", "rmkx"}) bytes += capability(name);
    if (keyboard_pushed()) bytes += KEYBOARD_POP;
    return bytes + capability("rmcup");
}

// Leaves the restore disarmed.
void keep_crash_restore_bytes()
{
    std::string bytes = give_back_bytes(false);
    set_crash_restore(output.terminal_fd, bytes.data(), bytes.size(),
                      output.have_shell_modes ? &output.shell_modes : nullptr);
}

}  // namespace

const char* string_capability(const char* name)
{
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Without it, a terminal that curses reaches by relative moves (no vpa,
// as xterm-mono) gets every row below the region drawn on the region's
// last row, and the shell keeps the short region after the end.
void scroll_whole_terminal(int rows)
{
    const char* csr = string_capability("csr");
    if (csr == nullptr) return;
    send_to_terminal(without_padding(tiparm(csr, 0, rows - 1)));
}

FILE* open_terminal_output()
{
    output.terminal_fd = open_terminal_fd();
    output.have_shell_modes = tcgetattr(output.terminal_fd, &output.shell_modes) == 0;
    null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    curses_fd = fcntl(output.terminal_fd, F_DUPFD_CLOEXEC, 3);
    FILE* out = curses_fd >= 0 ? fdopen(curses_fd, "w") : nullptr;
    if (out != nullptr) return out;
    // Without a descriptor of its own curses writes to the terminal's, and
    // nothing can cut it off.
    if (curses_fd >= 0) close(curses_fd);
    curses_fd = -1;
    return output.terminal_fd == STDOUT_FILENO ? stdout : fdopen(output.terminal_fd, "w");
}

int terminal_output_fd() { return output.terminal_fd; }

// The xterm family, the VT100 and its kin place the cursor with a CSI
// sequence, and a terminal that does takes (or ignores) the other CSI and
// OSC sequences no description lists.  A VT52, an ADM-3A or a Hazeltine
// places it otherwise and would show their bytes, or act on them.
bool speaks_ansi()
{
    const char* cup = string_capability("cup");
    if (cup == nullptr) return false;
    std::string_view address(cup);
    return address.starts_with("\033[") || address.starts_with("\233");
}

void prepare_crash_restore()
{
    keep_crash_restore_bytes();
    install_crash_handlers();
}

void refresh_crash_restore()
{
    bool armed = crash_restore_armed();
    keep_crash_restore_bytes();
    arm_crash_restore(armed);
}

void cut_off_curses()
{
    if (curses_cut_off || curses_fd < 0 || null_fd < 0) return;
    curses_cut_off = 1;
    dup2(null_fd, curses_fd);
}

// Left non-blocking (by an earlier program), the terminal would have curses
// retry a full terminal in a busy loop; blocking, its write sleeps, and a
// quit cuts it off.
void hold_terminal_output()
{
    output.found_flags = fcntl(output.terminal_fd, F_GETFL);
    if (output.found_flags >= 0 && (output.found_flags & O_NONBLOCK))
        fcntl(output.terminal_fd, F_SETFL, output.found_flags & ~O_NONBLOCK);
}

void give_terminal_back(bool picture_shown)
{
    cut_off_curses();
    if (picture_shown) write_without_blocking(output.terminal_fd, give_back_bytes(true));
    // Now, not once the output has drained: that may be never.
    if (output.have_shell_modes) tcsetattr(output.terminal_fd, TCSANOW, &output.shell_modes);
    if (output.found_flags >= 0) fcntl(output.terminal_fd, F_SETFL, output.found_flags);
}

}  // namespace terminal
