// The terminal platform: curses shows the drawing surface and turns the
// keyboard into the DOS key codes the input loop expects; poll() on the
// terminal and a self-pipe does every wait, so an idle calculator sleeps.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/surface.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif

namespace {

// ESC followed by nothing within this time is the ESC key itself; the
// bytes of a sequence a terminal sends for one key arrive much closer.
constexpr int ESCAPE_WAIT_MS = 25;
// No key sequence is longer; past it the bytes are not one after all.
constexpr int MAX_SEQUENCE_BYTES = 32;
constexpr int NO_CODE = -1;

SCREEN* screen = nullptr;
bool screen_open = false;
int wake_pipe[2] = {-1, -1};

// ---------------------------------------------------------------- keys

// Key codes translated but not yet read: an arrow key is two of them.
constexpr int QUEUE_SIZE = 64;
struct KeyQueue {
    int codes[QUEUE_SIZE];
    int head;
    int count;
};
KeyQueue pending{};

void push_code(int code)
{
    if (pending.count == QUEUE_SIZE) return;  // a flood of keys nobody reads
    pending.codes[(pending.head + pending.count) % QUEUE_SIZE] = code;
    ++pending.count;
}

int pop_code()
{
    int code = pending.codes[pending.head];
    pending.head = (pending.head + 1) % QUEUE_SIZE;
    --pending.count;
    return code;
}

// The DOS codes of one key: a plain key has one, an extended key 0 and
// its scan code.
struct KeyCodes {
    int first;
    int second;
};

void push_codes(KeyCodes codes)
{
    push_code(codes.first);
    if (codes.second != NO_CODE) push_code(codes.second);
}

constexpr KeyCodes UP{0, 72}, DOWN{0, 80}, LEFT{0, 75}, RIGHT{0, 77};
constexpr KeyCodes ENTER{13, NO_CODE}, BACKSPACE{8, NO_CODE};

constexpr KeyCodes plain(char ch) { return KeyCodes{ch, NO_CODE}; }

struct CursesKey {
    int key;
    KeyCodes codes;
};

// The curses key codes the calculator knows; every other one is ignored.
constexpr CursesKey curses_keys[] = {
    {KEY_UP, UP},       {KEY_DOWN, DOWN},           {KEY_LEFT, LEFT}, {KEY_RIGHT, RIGHT},
    {KEY_ENTER, ENTER}, {KEY_BACKSPACE, BACKSPACE},
};

struct SequenceKey {
    wint_t final;
    KeyCodes codes;
};

// ESC O x sequences: cursor keys in application mode and the numeric
// keypad in application keypad mode, which keypad() switches on.  Curses
// knows some of them by terminfo names (ka1, kpADD...) and some not.
constexpr SequenceKey ss3_keys[] = {
    {'A', UP},          {'B', DOWN},        {'C', RIGHT},       {'D', LEFT},
    {'M', ENTER},       {'j', plain('*')},  {'k', plain('+')},  {'m', plain('-')},
    {'n', plain('.')},  {'o', plain('/')},  {'p', plain('0')},  {'q', plain('1')},
    {'r', plain('2')},  {'s', plain('3')},  {'t', plain('4')},  {'u', plain('5')},
    {'v', plain('6')},  {'w', plain('7')},  {'x', plain('8')},  {'y', plain('9')},
};

// ESC [ x without parameters: cursor keys in normal cursor mode.
constexpr SequenceKey csi_keys[] = {
    {'A', UP}, {'B', DOWN}, {'C', RIGHT}, {'D', LEFT},
};

// Curses key codes of the sequences above that this terminal's
// description names, found when the screen opens.
constexpr int MAX_LEARNED = 32;
CursesKey learned_keys[MAX_LEARNED];
int learned_count = 0;

template <size_t N>
void learn_sequence_keys(const SequenceKey (&table)[N], char introducer)
{
    for (const SequenceKey& entry : table) {
        const char sequence[] = {'\033', introducer, static_cast<char>(entry.final), '\0'};
        int key = key_defined(sequence);
        if (key > 0 && learned_count < MAX_LEARNED) learned_keys[learned_count++] = CursesKey{key, entry.codes};
    }
}

const KeyCodes* find_curses_key(int key)
{
    for (const CursesKey& entry : curses_keys)
        if (entry.key == key) return &entry.codes;
    for (int i = 0; i < learned_count; ++i)
        if (learned_keys[i].key == key) return &learned_keys[i].codes;
    return nullptr;
}

template <size_t N>
void push_sequence_key(const SequenceKey (&table)[N], wint_t final)
{
    for (const SequenceKey& entry : table)
        if (entry.final == final) push_codes(entry.codes);
}

// One unit of curses input: a character (OK), a KEY_ code (KEY_CODE_YES)
// or nothing within the wait (ERR).
struct Input {
    int status;
    wint_t value;
};

Input next_input(int wait_ms)
{
    Input in{ERR, 0};
    wtimeout(stdscr, wait_ms);
    in.status = wget_wch(stdscr, &in.value);
    return in;
}

bool is_char(Input in) { return in.status == OK; }

void skip_inputs(int count)
{
    for (int i = 0; i < count; ++i)
        if (!is_char(next_input(ESCAPE_WAIT_MS))) return;
}

// Reads the rest of a control sequence after ESC [ : parameter and
// intermediate bytes up to a final byte.  Only the plain cursor keys mean
// something; function keys curses does not know, mouse reports and the
// like are swallowed whole so none of their bytes pass for typed keys.
void read_csi()
{
    Input in = next_input(ESCAPE_WAIT_MS);
    if (is_char(in) && in.value == 'M') {  // X10 mouse report: 3 raw bytes follow
        skip_inputs(3);
        return;
    }
    for (int n = 0; n < MAX_SEQUENCE_BYTES && is_char(in); ++n) {
        if (in.value >= 0x40 && in.value <= 0x7E) {
            if (n == 0) push_sequence_key(csi_keys, in.value);
            return;
        }
        if (in.value < 0x20 || in.value > 0x3F) return;  // not a sequence after all
        in = next_input(ESCAPE_WAIT_MS);
    }
}

void read_ss3()
{
    Input in = next_input(ESCAPE_WAIT_MS);
    if (is_char(in)) push_sequence_key(ss3_keys, in.value);
}

// Whether this terminal's mouse reports, as its description announces
// them (kmous), are the SGR kind "ESC [ < b ; x ; y M" rather than X10's
// "ESC [ M b x y".
bool sgr_mouse_reports = false;

bool announces_sgr_mouse()
{
    const char* prefix = tigetstr("kmous");
    if (prefix == nullptr || prefix == reinterpret_cast<const char*>(-1)) return false;
    size_t length = std::strlen(prefix);
    return length > 0 && prefix[length - 1] == '<';
}

// The rest of a mouse report curses recognised by its prefix but, with no
// mouse enabled, left undecoded.
void skip_mouse_report()
{
    if (!sgr_mouse_reports) {
        skip_inputs(3);
        return;
    }
    for (int n = 0; n < MAX_SEQUENCE_BYTES; ++n) {
        Input in = next_input(ESCAPE_WAIT_MS);
        if (!is_char(in) || in.value == 'M' || in.value == 'm') return;
    }
}

// Curses hands over ESC alone when the bytes after it formed no key it
// knows.  Whatever follows at once belongs to the same key: Alt+letter
// (ESC x) or a sequence curses does not know.  Only an ESC with nothing
// behind it is the ESC key.
void translate_escape()
{
    for (;;) {
        Input next = next_input(0);
        if (next.status == ERR) {
            push_code(27);
            return;
        }
        if (next.status != OK) return;  // Alt with a function key
        if (next.value == 27) {         // ESC twice: the first stands alone
            push_code(27);
            continue;
        }
        if (next.value == '[') read_csi();
        if (next.value == 'O') read_ss3();
        return;
    }
}

void force_repaint();

void translate_curses_key(wint_t key)
{
    if (key == KEY_RESIZE) {
        force_repaint();
        return;
    }
    if (key == KEY_MOUSE) {
        skip_mouse_report();
        return;
    }
    if (const KeyCodes* codes = find_curses_key(static_cast<int>(key))) push_codes(*codes);
}

void translate_char(wint_t ch)
{
    switch (ch) {
    case 27: translate_escape(); return;
    // In raw mode Ctrl-C is a key, not a signal; it still ends the program.
    case 3: shutdown_requested = 1; return;
    case '\r':
    case '\n': push_code(13); return;
    case 127:
    case 8: push_code(8); return;
    default: break;
    }
    // Other control keys and non-ASCII letters mean nothing to the calculator.
    if (ch >= 0x20 && ch < 0x7F) push_code(static_cast<int>(ch));
}

// Moves keys from curses (which may hold some bytes already read from the
// terminal) into the queue until at least one code is waiting or curses
// has nothing more.
void fill_pending()
{
    if (!screen_open) return;
    while (pending.count == 0 && !shutdown_requested) {
        Input in = next_input(0);
        if (in.status == ERR) return;
        if (in.status == KEY_CODE_YES)
            translate_curses_key(in.value);
        else
            translate_char(in.value);
    }
}

// ------------------------------------------------------------- colours

// How one combination of text colour (0-15) and background (0-7) is drawn.
struct Look {
    attr_t attrs;
    short pair;
    bool blank;  // text in its own background colour cannot be seen
};
Look looks[16][8];

// DOS palette order (blue is 1, red 4) to curses colours.
constexpr short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short next_pair = 1;

short new_pair(short fg, short bg)
{
    init_pair(next_pair, fg, bg);
    return next_pair++;
}

// A text colour that shows on the background, for blank cells' pairs.
int contrast(int bg) { return bg == 7 ? 0 : 7; }

// 16 colours: bright text uses colours 8-15.  120 pairs: every text
// colour on every background except the same colour.
void plan_sixteen_colours()
{
    short pair_of[16][8] = {};
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            if (fg != bg)
                pair_of[fg][bg] = new_pair(static_cast<short>(curses_colour[fg & 7] + (fg & 8)),
                                           curses_colour[bg]);
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            looks[fg][bg] = fg == bg ? Look{A_NORMAL, pair_of[contrast(bg)][bg], true}
                                     : Look{A_NORMAL, pair_of[fg][bg], false};
}

// 8 colours: bright text is its base colour in bold.  56 pairs for base
// colour on another background, then, while pairs last (a 64-pair
// terminal has 63), bright text on its own base colour, legible in DOS
// (yellow on brown).  Without such a pair it falls back to bold text in
// the contrast colour.
void plan_eight_colours()
{
    short pair_of[8][8] = {};
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
            if (fg != bg) pair_of[fg][bg] = new_pair(curses_colour[fg], curses_colour[bg]);
    for (int bg = 0; bg < 8 && next_pair < COLOR_PAIRS; ++bg)
        pair_of[bg][bg] = new_pair(curses_colour[bg], curses_colour[bg]);

    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            int base = fg & 7;
            bool bright = fg >= 8;
            attr_t bold = bright ? A_BOLD : A_NORMAL;
            if (base != bg)
                looks[fg][bg] = Look{bold, pair_of[base][bg], false};
            else if (bright && pair_of[bg][bg] != 0)
                looks[fg][bg] = Look{bold, pair_of[bg][bg], false};
            else
                looks[fg][bg] = Look{bold, pair_of[contrast(bg)][bg], !bright};
        }
}

// No colours: reverse video marks the coloured areas (the display panel,
// the key caps) so the face stays legible.
void plan_no_colours()
{
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            attr_t attrs = (bg != 0 ? A_REVERSE : A_NORMAL) | (fg >= 8 ? A_BOLD : A_NORMAL);
            looks[fg][bg] = Look{attrs, 0, fg == bg};
        }
}

void plan_colours()
{
    next_pair = 1;
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS > 120) {
            plan_sixteen_colours();
            return;
        }
        if (COLORS >= 8 && COLOR_PAIRS > 56) {
            plan_eight_colours();
            return;
        }
    }
    plan_no_colours();
}

// -------------------------------------------------------------- glyphs

wchar_t glyphs[256];

// For a locale that cannot show a glyph: keeps the frame and the arrows
// recognisable and everything else at least one cell wide.
wchar_t ascii_stand_in(unsigned char byte)
{
    if (byte >= 0x20 && byte < 0x7F) return byte;
    switch (byte) {
    case 0x00: case 0xFF: return L' ';
    case 0xB3: case 0xBA: return L'|';
    case 0xC4: return L'-';
    case 0xCD: return L'=';
    case 0x10: case 0x1A: return L'>';
    case 0x11: case 0x1B: return L'<';
    case 0x18: return L'^';
    case 0x19: return L'v';
    default: break;
    }
    return byte >= 0xB4 && byte <= 0xDA ? L'+' : L'?';
}

void plan_glyphs()
{
    for (int byte = 0; byte < 256; ++byte) {
        auto glyph = static_cast<wchar_t>(cp437_to_unicode(static_cast<unsigned char>(byte)));
        glyphs[byte] = wcwidth(glyph) == 1 ? glyph : ascii_stand_in(static_cast<unsigned char>(byte));
    }
}

// ------------------------------------------------------------- drawing

uint64_t presented_generation = 0;
bool repaint_needed = true;

void draw_cell(int row, int col, Cell cell)
{
    const Look& look = looks[cell.fg & 15][cell.bg & 7];
    wchar_t text[2] = {look.blank ? L' ' : glyphs[cell.ch], L'\0'};
    cchar_t shown;
    setcchar(&shown, text, look.attrs, look.pair, nullptr);
    mvwadd_wch(stdscr, row, col, &shown);
}

void present()
{
    if (!screen_open) return;
    uint64_t generation = surface_generation();
    if (generation == presented_generation && !repaint_needed) return;
    // A terminal smaller than the surface shows its top-left part.
    int rows = LINES < SCREEN_ROWS ? LINES : SCREEN_ROWS;
    int cols = COLS < SCREEN_COLS ? COLS : SCREEN_COLS;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) draw_cell(row, col, cell_at(row + 1, col + 1));
    wrefresh(stdscr);
    presented_generation = generation;
    repaint_needed = false;
}

// After a resize the terminal's content is unknown: clear it and draw
// everything again.
void force_repaint()
{
    werase(stdscr);
    clearok(curscr, TRUE);
    repaint_needed = true;
    present();
}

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
    fill_pending();
    return pending.count > 0;
}

void wait_input(int timeout_ms)
{
    if (key_available()) return;
    // Whatever was drawn before a wait is what the user has to see.
    present();
    poll_terminal(timeout_ms);
}

int read_key()
{
    for (;;) {
        if (shutdown_requested || !screen_open) return 27;
        fill_pending();
        if (pending.count > 0) return pop_code();
        wait_input(-1);
    }
}

uint64_t monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1'000'000u;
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

// --------------------------------------------------------------- clock

uint32_t clock_seconds() { return static_cast<uint32_t>(std::time(nullptr)); }

// The classic ctime() layout, spelled out so that no locale changes the
// day and month names: "Tue Dec  1 03:56:51 2026\n".
void date_text(char out[26])
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", days[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    std::snprintf(out, 26, "%.24s\n", text);
}

// --------------------------------------------------------------- mouse

// No mouse yet: the calculator sees a mouse that never presses a button.
int mouse_reset() { return 0; }
void mouse_show() {}
void mouse_hide() {}
void mouse_set_threshold() {}
void mouse_read(MouseState* out) { *out = MouseState{1, 1, 0, 0}; }

// ------------------------------------------------------ screen and signals

extern "C" void on_shutdown_signal(int)
{
    int saved_errno = errno;
    shutdown_requested = 1;
    if (wake_pipe[1] >= 0) {
        ssize_t ignored = write(wake_pipe[1], "!", 1);
        (void)ignored;
    }
    errno = saved_errno;
}

void make_wake_pipe()
{
    if (wake_pipe[0] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
}

// Installed before curses starts, so that curses keeps its hands off them.
// No SA_RESTART: a signal must interrupt the wait it arrives in.  They stay
// until exit, so a second signal during shutdown cannot cut the state file
// short.
void install_signal_handlers()
{
    struct sigaction action {};
    action.sa_handler = on_shutdown_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// Curses draws on the terminal even when standard output is redirected,
// which leaves standard output to the version line alone.
FILE* terminal_output()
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

    screen = newterm(nullptr, terminal_output(), stdin);
    if (screen == nullptr) {
        // Standard error already goes to the data log; the user reads stdout.
        const char* term = std::getenv("TERM");
        std::printf("mero: cannot use this terminal (TERM=%s)\n", term ? term : "");
        std::exit(1);
    }
    plan_colours();
    plan_glyphs();
}

void open_screen()
{
    if (screen_open) return;
    make_wake_pipe();
    install_signal_handlers();
    if (screen == nullptr) start_curses();
    raw();  // Ctrl-C, Ctrl-Z and Ctrl-\ arrive as keys, not signals
    noecho();
    nonl();
    keypad(stdscr, TRUE);  // also builds the table key_defined() searches
    learned_count = 0;
    learn_sequence_keys(ss3_keys, 'O');
    learn_sequence_keys(csi_keys, '[');
    sgr_mouse_reports = announces_sgr_mouse();
    set_escdelay(ESCAPE_WAIT_MS);
    curs_set(0);
    leaveok(stdscr, TRUE);
    screen_open = true;
    clearok(curscr, TRUE);
    repaint_needed = true;
}

// endwin() leaves the alternate screen, shows the cursor and restores the
// terminal modes found at start.  The last picture is shown first: on a
// terminal without an alternate screen it is what stays behind.
void close_screen()
{
    if (!screen_open) return;
    present();
    endwin();
    screen_open = false;
    pending = KeyQueue{};
}

const Platform terminal_ops = {
    open_screen,  close_screen, present,
    key_available, read_key,    wait_input,
    mouse_reset,  mouse_show,   mouse_hide, mouse_set_threshold, mouse_read,
    clock_seconds, monotonic_ms, date_text, delay_ms,
};

}  // namespace

void install_terminal_platform() { platform = &terminal_ops; }
