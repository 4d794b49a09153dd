// The terminal platform: curses shows the drawing surface and turns the
// keyboard and the mouse into the `Key` values and button states the
// input loop expects; poll() on the terminal and a self-pipe does every
// wait, so an idle calculator sleeps.  This file holds the screen's
// lifetime, the waits and the signals; keys, mouse, looks, drawing and
// clocks live in the other terminal_*.cpp files.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/terminal_internal.h"
#include "platform/ending_signals.h"

namespace terminal {

bool screen_open = false;
volatile std::sig_atomic_t suspend_pending = 0;

namespace {

// What the backend keeps of the screen it opened.
struct Terminal {
    SCREEN* screen = nullptr;                      // curses' screen, made at the first open
    bool cursor_shown = false;                     // in screen reader mode; placed at every present anyway
    FILE* curses_out = nullptr;                    // the descriptor curses writes through
    int resting_text = 7, resting_background = 0;  // the display's colours, for pair 0
    bool colours_allowed = true;                   // false: start_color is never called
    // The terminal shows our picture, not the shell's screen (as after Ctrl-Z).
    bool picture_shown = false;
    uint64_t last_probe = 0;  // the millisecond of probe_input's last look
} term;

// Left out of Terminal, because signal handlers touch them: the wake pipe
// a handler writes to, and the flag the SIGWINCH handler sets.
int wake_pipe[2] = {-1, -1};

// Set by the SIGWINCH handler, acted on by fill_pending().
volatile std::sig_atomic_t resize_pending = 0;

}  // namespace

// Bytes for the terminal itself, beside curses' picture, through curses'
// descriptor so that a quit cuts them off with it.  Curses has written out
// everything of its own by the time it returns, so these cannot land
// inside one of its sequences.
void send_to_terminal(std::string_view bytes)
{
    std::fflush(term.curses_out);
    int fd = fileno(term.curses_out);
    while (!bytes.empty()) {
        ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EIO) lose_terminal();
        if (wrote <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
}

namespace {

// While the screen is ours the terminal marks pasted text, so that a
// paste arrives as one paste and not as typed keys; the shell gets its
// terminal back without.  A terminal that lacks the mode ignores both.
void paste_marking(bool on)
{
    if (speaks_ansi()) send_to_terminal(on ? PASTE_MARKING_ON : PASTE_MARKING_OFF);
}

// ------------------------------------------------ resize and suspension

// Curses counts rows and columns in 16 bits and keeps a few copies of
// every cell: a terminal beyond these gets the size notice instead.
constexpr int CURSES_MAX_SIDE = 32767;
constexpr long CURSES_MAX_CELLS = 1L << 20;

bool curses_can_hold(int cols, int rows)
{
    return cols <= CURSES_MAX_SIDE && rows <= CURSES_MAX_SIDE && static_cast<long>(cols) * rows <= CURSES_MAX_CELLS;
}

// Curses learns the new size from us: our own SIGWINCH handler keeps it
// from installing its own, which could not wake the poll() below.  On a
// terminal it cannot hold, curses keeps to a corner no larger than the
// face, which always fits, and shows the notice there.
void follow_terminal_size()
{
    resize_pending = 0;
    winsize size{};
    if (ioctl(terminal_output_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        int cols = size.ws_col, rows = size.ws_row;
        bool usable = curses_can_hold(cols, rows) && resizeterm(rows, cols) == OK;
        if (!usable) resizeterm(std::min(rows, FACE_ROWS), std::min(cols, FACE_COLS));
        note_terminal_size(cols, rows, usable);
        scroll_whole_terminal(rows);
    }
    repaint_whole();
}

void set_tstp_handler(void (*handler)(int), struct sigaction* old);
void sleep_on_terminal(int timeout_ms, bool want_input);

// Gives the shell its screen and modes back and stops the job the way
// the terminal's own Ctrl-Z would; on `fg` the face comes back whole.
// A job that no shell controls (its process group orphaned) is not
// stopped by the kernel and simply carries on.  A quit meanwhile leaves
// the shell its screen.
void suspend()
{
    suspend_pending = 0;
    arm_crash_restore(false);  // the shell's terminal meanwhile
    paste_marking(false);
    pop_keyboard_protocol();
    endwin();  // also turns mouse reporting off until the next refresh
    term.picture_shown = false;
    if (shutdown_requested) return;
    struct sigaction ours {};
    set_tstp_handler(SIG_DFL, &ours);
    kill(0, SIGTSTP);  // the whole process group, as the terminal would
    sigaction(SIGTSTP, &ours, nullptr);
    if (shutdown_requested) return;
    // Held across the stop, the button's release may never come.
    forget_button();
    follow_terminal_size();  // the window may have changed meanwhile
    present();
    paste_marking(true);
    push_keyboard_protocol_again();
    term.picture_shown = true;
    arm_crash_restore(true);
}

// What the signal handlers asked for, done outside them.
void handle_requests()
{
    if (suspend_pending && !shutdown_requested) suspend();
    if (resize_pending) follow_terminal_size();
}

}  // namespace

// Moves keys from curses (which may hold some bytes already read from the
// terminal) into the queue until at least one key or one press is
// waiting or curses has nothing more.  Stopping at a press keeps a key
// typed after a click from acting before it.
void fill_pending()
{
    if (!screen_open) return;
    while (!key_waiting() && !press_waiting() && !shutdown_requested) {
        handle_requests();
        if (!translate_next_input()) break;
    }
    handle_requests();
}

// A running program asks after every row whether a key or a click came;
// the terminal itself is read, and asked whether it is still there, at
// most once a millisecond, which a clock read tells far more cheaply than
// a system call.
void probe_input()
{
    uint64_t now = monotonic_ms();
    if (now == term.last_probe) return;
    term.last_probe = now;
    if (screen_open) sleep_on_terminal(0, false);
    fill_pending();
}

void wait_for_terminal(int timeout_ms) { sleep_on_terminal(timeout_ms, true); }

void lose_terminal()
{
    shutdown_requested = 1;
    cut_off_curses();
}

namespace {

// --------------------------------------------------------------- waits

void drain_wake_pipe()
{
    char buffer[64];
    while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool hung_up(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Readable with nothing to read: the end of the terminal's input, which a
// terminal in raw mode only reaches when its line is gone.
bool at_end_of_input(short revents)
{
    int available = 0;
    return (revents & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0;
}

// Sleeps until a signal arrives, timeout_ms passes (negative: no limit),
// the terminal goes or, with want_input, it has input.  The signal handler
// writes to the pipe, so a signal that comes just before poll() still
// wakes it.  A terminal that hung up would wake every poll at once: it
// ends the program instead.
void sleep_on_terminal(int timeout_ms, bool want_input)
{
    int input = screen_open ? STDIN_FILENO : -1;
    int output = screen_open ? terminal_output_fd() : -1;
    pollfd fds[3] = {{wake_pipe[0], POLLIN, 0},
                     {input, static_cast<short>(want_input ? POLLIN : 0), 0},
                     {output, 0, 0}};
    if (poll(fds, 3, timeout_ms) <= 0) return;
    if (fds[0].revents & POLLIN) drain_wake_pipe();
    if (hung_up(fds[1].revents) || hung_up(fds[2].revents) || at_end_of_input(fds[1].revents)) lose_terminal();
}

bool key_available()
{
    if (shutdown_requested) return true;
    probe_input();
    return key_waiting();
}

void wait_input(int timeout_ms)
{
    // Everything curses holds is taken before a wait: poll() sees only
    // what it has not read yet.
    if (shutdown_requested) return;
    fill_pending();
    if (key_waiting() || press_waiting()) return;
    wait_for_terminal(timeout_ms);
}

Key read_key()
{
    for (;;) {
        if (shutdown_requested || !screen_open) return named_key(KeyName::escape);
        fill_pending();
        if (key_waiting()) return take_key();
        // Nothing typed: this wait holds a message or an information
        // screen, which no click reaches.
        forget_presses();
        present();  // whatever was drawn before the wait is what the user has to see
        wait_input(-1);
    }
}

// Typed keys wait for the next read; a lost terminal ends the delay.
void delay_ms(int ms)
{
    present();
    uint64_t end = monotonic_ms() + static_cast<uint64_t>(ms > 0 ? ms : 0);
    while (!shutdown_requested) {
        uint64_t now = monotonic_ms();
        if (now >= end) return;
        sleep_on_terminal(static_cast<int>(end - now), false);
    }
}

// ------------------------------------------------------ screen and signals

void wake_up()
{
    if (wake_pipe[1] >= 0) {
        ssize_t ignored = write(wake_pipe[1], "!", 1);
        (void)ignored;
    }
}

// Curses may be stuck writing to a terminal nobody reads: cut off, its
// write ends and the program can save.  It draws nothing after a quit.
extern "C" void on_shutdown_signal(int)
{
    int saved_errno = errno;
    shutdown_requested = 1;
    cut_off_curses();
    wake_up();
    errno = saved_errno;
}

extern "C" void on_resize_signal(int)
{
    int saved_errno = errno;
    resize_pending = 1;
    wake_up();
    errno = saved_errno;
}

// A SIGTSTP from outside (kill -TSTP) suspends like Ctrl-Z, once the
// screen can be given back in order.
extern "C" void on_suspend_signal(int)
{
    int saved_errno = errno;
    suspend_pending = 1;
    wake_up();
    errno = saved_errno;
}

void make_wake_pipe()
{
    if (wake_pipe[0] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
}

void set_tstp_handler(void (*handler)(int), struct sigaction* old) { set_signal_handler(SIGTSTP, handler, old); }

// Installed before the state file is read, so that no ending signal can
// cut the start short, and before curses starts, so that curses keeps its
// hands off them.  They stay until exit, so a second signal during
// shutdown cannot cut the state file short.
void install_shutdown_handlers() { take_over_ending_signals(on_shutdown_signal); }

// These act on the screen, so they wait for it.
void install_screen_handlers()
{
    set_signal_handler(SIGWINCH, on_resize_signal, nullptr);
    set_tstp_handler(on_suspend_signal, nullptr);
}

// False when curses has no way to drive the terminal TERM names.
bool start_curses()
{
    use_user_character_set();
    term.curses_out = open_terminal_output();
    // The size comes from follow_terminal_size(), which checks it, never
    // from curses' own look at the terminal or the environment.
    use_env(FALSE);
    term.screen = newterm(nullptr, term.curses_out, stdin);
    if (term.screen == nullptr) return false;
    plan_colours(term.resting_text, term.resting_background, term.colours_allowed);
    plan_glyphs();
    prepare_crash_restore();
    return true;
}

bool open_screen()
{
    if (screen_open) return true;
    install_screen_handlers();
    if (term.screen == nullptr && !start_curses()) return false;
    hold_terminal_output();
    arm_crash_restore(true);
    raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys, not signals
    noecho();
    nonl();
    start_keys();
    curs_set(term.cursor_shown ? 1 : 0);  // placed at every present, shown or not
    screen_open = true;
    term.picture_shown = true;
    paste_marking(true);
    ask_keyboard_protocol();
    // The size may have changed since curses read it.
    follow_terminal_size();
    return true;
}

// Curses ends with its output cut off, so that it cannot wait on a
// terminal nobody reads; the terminal gets back what endwin() would have
// sent, and its modes, without waiting long.  For good: curses draws no
// more.
void close_screen()
{
    if (!screen_open) return;
    arm_crash_restore(false);
    cut_off_curses();
    endwin();
    give_terminal_back(term.picture_shown);
    keyboard_protocol_given_back();
    term.picture_shown = false;
    screen_open = false;
    forget_keys();
}

void show_cursor(bool shown)
{
    term.cursor_shown = shown;
    if (screen_open) curs_set(shown ? 1 : 0);
}

bool copy_text(const char* text)
{
    if (!speaks_ansi()) return false;
    if (screen_open) send_to_terminal(clipboard_sequence(text));
    return true;
}

const Platform terminal_ops = {
    .open_screen = open_screen,
    .close_screen = close_screen,
    .present = present,
    .key_available = key_available,
    .read_key = read_key,
    .wait_input = wait_input,
    .mouse_reset = mouse_reset,
    .mouse_show = mouse_show,
    .mouse_hide = mouse_hide,
    .mouse_read = mouse_read,
    .clock_seconds = clock_seconds,
    .clock_ms = clock_ms,
    .monotonic_ms = monotonic_ms,
    .date_text = date_text,
    .delay_ms = delay_ms,
    .paste_text = paste_text,
    .copy_text = copy_text,
    .ascii_labels = ascii_labels,
    .show_cursor = show_cursor,
};

}  // namespace

}  // namespace terminal

// A file that reaches the size limit is a write error like any other,
// for the files to report, not a reason to stop.
static void ignore_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

void install_terminal_platform(int resting_text, int resting_background, bool colours)
{
    terminal::term.resting_text = resting_text;
    terminal::term.resting_background = resting_background;
    terminal::term.colours_allowed = colours;
    terminal::make_wake_pipe();
    terminal::install_shutdown_handlers();
    ignore_file_size_limit();
    platform = &terminal::terminal_ops;
}

void install_headless_platform()
{
    ignore_file_size_limit();
    platform = &terminal::terminal_ops;
}
