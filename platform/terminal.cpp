// The terminal platform: curses shows the drawing surface and turns the
// keyboard and the mouse into the DOS key codes and button states the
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

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/terminal_internal.h"

namespace terminal {

bool screen_open = false;
volatile std::sig_atomic_t suspend_pending = 0;

namespace {

SCREEN* screen = nullptr;
FILE* terminal_out = nullptr;
int resting_text = 7, resting_background = 0;
int wake_pipe[2] = {-1, -1};

// Set by the SIGWINCH handler, acted on by fill_pending().
volatile std::sig_atomic_t resize_pending = 0;

// Bytes for the terminal itself, beside curses' picture.  Curses has
// written out everything of its own by the time it returns, so these
// cannot land inside one of its sequences.
void send_to_terminal(std::string_view bytes)
{
    std::fflush(terminal_out);
    int fd = fileno(terminal_out);
    while (!bytes.empty()) {
        ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
}

// While the screen is ours the terminal marks pasted text, so that a
// paste arrives as one paste and not as typed keys; the shell gets its
// terminal back without.  A terminal that lacks the mode ignores both.
void paste_marking(bool on) { send_to_terminal(on ? PASTE_MARKING_ON : PASTE_MARKING_OFF); }

// ------------------------------------------------ resize and suspension

// Curses learns the new size from us: our own SIGWINCH handler keeps it
// from installing its own, which could not wake the poll() below.
void follow_terminal_size()
{
    resize_pending = 0;
    winsize size{};
    if (ioctl(fileno(terminal_out), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    repaint_whole();
}

void set_tstp_handler(void (*handler)(int), struct sigaction* old);

// Gives the shell its screen and modes back and stops the job the way
// the terminal's own Ctrl-Z would; on `fg` the face comes back whole.
// A job that no shell controls (its process group orphaned) is not
// stopped by the kernel and simply carries on.
void suspend()
{
    suspend_pending = 0;
    arm_crash_restore(false);  // the shell's terminal meanwhile
    paste_marking(false);
    endwin();  // also turns mouse reporting off until the next refresh
    struct sigaction ours {};
    set_tstp_handler(SIG_DFL, &ours);
    kill(0, SIGTSTP);  // the whole process group, as the terminal would
    sigaction(SIGTSTP, &ours, nullptr);
    // Held across the stop, the button's release may never come.
    forget_button();
    follow_terminal_size();  // the window may have changed meanwhile
    present();
    paste_marking(true);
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
// terminal) into the queue until at least one code or one press is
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
// the terminal itself is read at most once a millisecond, which a clock
// read tells far more cheaply than a system call.
void probe_input()
{
    static uint64_t last_probe = 0;
    uint64_t now = monotonic_ms();
    if (now == last_probe) return;
    last_probe = now;
    fill_pending();
}

namespace {

// --------------------------------------------------------------- waits

void drain_wake_pipe()
{
    char buffer[64];
    while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

// Blocks until the terminal has input, the timeout passes or a signal
// arrives.  The signal handler writes to the pipe, so a signal that comes
// just before poll() still wakes it.
void poll_terminal(int timeout_ms)
{
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int watched = screen_open ? 2 : 1;
    pollfd* first = screen_open ? &fds[0] : &fds[1];
    if (poll(first, static_cast<nfds_t>(watched), timeout_ms) <= 0) return;
    if (fds[1].revents & POLLIN) drain_wake_pipe();
    // A terminal that hung up never has input again: end instead of spinning.
    if (screen_open && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) shutdown_requested = 1;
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
    // Whatever was drawn before a wait is what the user has to see.
    present();
    poll_terminal(timeout_ms);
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
        wait_input(-1);
    }
}

void delay_ms(int ms)
{
    present();
    uint64_t end = monotonic_ms() + static_cast<uint64_t>(ms > 0 ? ms : 0);
    while (!shutdown_requested) {
        uint64_t now = monotonic_ms();
        if (now >= end) return;
        pollfd wake{wake_pipe[0], POLLIN, 0};
        if (poll(&wake, 1, static_cast<int>(end - now)) > 0 && (wake.revents & POLLIN)) drain_wake_pipe();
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

extern "C" void on_shutdown_signal(int)
{
    int saved_errno = errno;
    shutdown_requested = 1;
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

void install_handler(int sig, void (*handler)(int), struct sigaction* old)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, old);
}

void set_tstp_handler(void (*handler)(int), struct sigaction* old) { install_handler(SIGTSTP, handler, old); }

// Every signal whose default would end the process ends it in order
// instead; a crash takes its own path (terminal_crash.cpp).  Installed
// before the state file is read, so that no such signal can cut the start
// short, and before curses starts, so that curses keeps its hands off
// them.  No SA_RESTART: a signal must interrupt the wait it arrives in.
// They stay until exit, so a second signal during shutdown cannot cut the
// state file short.
void install_shutdown_handlers()
{
    constexpr int named[] = {
        SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
        SIGPOLL,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
    };
    sigset_t handled;
    sigemptyset(&handled);
    for (int sig : named) {
        install_handler(sig, on_shutdown_signal, nullptr);
        sigaddset(&handled, sig);
    }
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        install_handler(sig, on_shutdown_signal, nullptr);
        sigaddset(&handled, sig);
    }
#endif
    // A mask inherited from whoever started us must not hold them back;
    // one already pending is taken now and ends the program in order.
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
    // A write to a pipe whose reader left fails with EPIPE instead, and the
    // calculator carries on.
    std::signal(SIGPIPE, SIG_IGN);
}

// These act on the screen, so they wait for it.
void install_screen_handlers()
{
    install_handler(SIGWINCH, on_resize_signal, nullptr);
    set_tstp_handler(on_suspend_signal, nullptr);
}

// Curses draws on the terminal even when standard output is redirected,
// which leaves standard output to the version line alone.
FILE* open_terminal_output()
{
    if (isatty(STDOUT_FILENO)) return stdout;
    FILE* tty = std::fopen("/dev/tty", "w");
    return tty ? tty : stdout;
}

void start_curses()
{
    // Wide characters need the user's character set; only LC_CTYPE, since
    // LC_NUMERIC would turn decimal points into commas in printed numbers.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == nullptr || (ctype[0] == 'C' && ctype[1] == '\0')) std::setlocale(LC_CTYPE, "");

    terminal_out = open_terminal_output();
    termios shell_modes{};
    bool have_modes = tcgetattr(fileno(terminal_out), &shell_modes) == 0;
    screen = newterm(nullptr, terminal_out, stdin);
    if (screen == nullptr) {
        // Standard error already goes to the data log; the user reads stdout.
        const char* term = std::getenv("TERM");
        std::printf("mero: cannot use this terminal (TERM=%s)\n", term ? term : "");
        std::exit(1);
    }
    plan_colours(resting_text, resting_background);
    plan_glyphs();
    prepare_crash_restore(fileno(terminal_out), have_modes ? &shell_modes : nullptr);
}

void open_screen()
{
    if (screen_open) return;
    install_screen_handlers();
    if (screen == nullptr) start_curses();
    arm_crash_restore(true);
    raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys, not signals
    noecho();
    nonl();
    start_keys();
    curs_set(0);
    leaveok(stdscr, TRUE);
    screen_open = true;
    paste_marking(true);
    // The size may have changed since curses read it.
    follow_terminal_size();
}

// endwin() leaves the alternate screen, shows the cursor and restores the
// terminal modes found at start.  The last picture is shown first: on a
// terminal without an alternate screen it is what stays behind.
void close_screen()
{
    if (!screen_open) return;
    present();
    paste_marking(false);
    endwin();
    arm_crash_restore(false);
    screen_open = false;
    forget_keys();
}

void copy_text(const char* text)
{
    if (screen_open) send_to_terminal(clipboard_sequence(text));
}

const Platform terminal_ops = {
    open_screen,  close_screen, present,
    key_available, read_key,    wait_input,
    mouse_reset,  mouse_show,   mouse_hide, mouse_set_threshold, mouse_read,
    clock_seconds, monotonic_ms, date_text, delay_ms,
    paste_text,   copy_text,
};

}  // namespace

}  // namespace terminal

// A file that reaches the size limit is a write error like any other,
// for the files to report, not a reason to stop.
static void ignore_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

void install_terminal_platform(int resting_text, int resting_background)
{
    terminal::resting_text = resting_text;
    terminal::resting_background = resting_background;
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
