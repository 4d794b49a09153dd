// The terminal platform: curses shows the drawing surface and turns the
// keyboard and the mouse into the DOS key codes and button states the
// input loop expects; poll() on the terminal and a self-pipe does every
// wait, so an idle calculator sleeps.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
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
constexpr int CTRL_C = 3;
constexpr int CTRL_Z = 26;

SCREEN* screen = nullptr;
bool screen_open = false;
FILE* terminal_out = nullptr;
int wake_pipe[2] = {-1, -1};

// Set by the SIGWINCH and SIGTSTP handlers, acted on by the key layer.
volatile std::sig_atomic_t resize_pending = 0;
volatile std::sig_atomic_t suspend_pending = 0;

void fill_pending();
void present();

// ------------------------------------------------------------ placement

// Where the 80x25 surface stands on the terminal: centred on a larger
// one; on a smaller one it is not shown at all.
struct Placement {
    int top;  // 0-based terminal row of surface row 1
    int left;
    bool fits;
};
Placement placement{0, 0, true};

void place_surface()
{
    placement.fits = LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS;
    placement.top = placement.fits ? (LINES - SCREEN_ROWS) / 2 : 0;
    placement.left = placement.fits ? (COLS - SCREEN_COLS) / 2 : 0;
}

// A 1-based surface cell.
struct Point {
    int16_t col;
    int16_t row;
};

// The surface cell under a 0-based terminal cell; false beside the surface.
bool surface_point(int x, int y, Point* out)
{
    int col = x - placement.left + 1;
    int row = y - placement.top + 1;
    if (!placement.fits || col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return false;
    *out = Point{static_cast<int16_t>(col), static_cast<int16_t>(row)};
    return true;
}

// ---------------------------------------------------------------- mouse

// The terminal reports button events, the calculator polls a button state
// once per pass.  A press waits in a queue until a pass has seen it, so a
// click whose release arrives with it still presses once; the button then
// counts as down until its release arrives, which makes a held button
// repeat.
constexpr mmask_t MOUSE_EVENTS = BUTTON1_PRESSED | BUTTON1_RELEASED;
constexpr int PRESS_QUEUE_SIZE = 8;

struct Mouse {
    bool reporting;  // the terminal sends button events
    bool decoding;   // curses has had a mask once and decodes reports from then on
    Point presses[PRESS_QUEUE_SIZE];  // presses no pass has seen yet
    int press_head;
    int press_count;
    bool held;  // pressed and not yet released
    Point at;   // where the button went down last
};
Mouse mouse{false, false, {}, 0, 0, false, {1, 1}};

void forget_presses()
{
    mouse.press_head = 0;
    mouse.press_count = 0;
}

void note_press(int x, int y)
{
    Point p{};
    if (!surface_point(x, y, &p)) return;  // a margin of a large terminal, or nothing shown
    mouse.held = true;
    mouse.at = p;
    if (mouse.press_count == PRESS_QUEUE_SIZE) return;
    mouse.presses[(mouse.press_head + mouse.press_count) % PRESS_QUEUE_SIZE] = p;
    ++mouse.press_count;
}

Point pop_press()
{
    Point p = mouse.presses[mouse.press_head];
    mouse.press_head = (mouse.press_head + 1) % PRESS_QUEUE_SIZE;
    --mouse.press_count;
    return p;
}

void set_reporting(bool on)
{
    mmask_t granted = mousemask(on ? MOUSE_EVENTS : 0, nullptr);
    mouse.reporting = on && granted != 0;
    if (mouse.reporting) mouse.decoding = true;
}

int mouse_reset()
{
    forget_presses();
    mouse.held = false;
    if (!screen_open) return 0;
    mouseinterval(0);  // presses and releases as they come, never merged into clicks
    set_reporting(true);
    return mouse.reporting && has_mouse() ? 1 : 0;
}

// The terminal draws its own pointer; showing it means listening to it.
void mouse_show()
{
    if (screen_open && !mouse.reporting) set_reporting(true);
}

// Also turns the terminal's reporting off, so that the shell gets no
// mouse reports after the program.
void mouse_hide()
{
    if (screen_open && mouse.reporting) set_reporting(false);
    forget_presses();
    mouse.held = false;
}

// The pointer moves at the terminal's speed.
void mouse_set_threshold() {}

void mouse_read(MouseState* out)
{
    fill_pending();
    Point p = mouse.at;
    bool down = mouse.held;
    if (mouse.press_count > 0) {
        p = pop_press();
        down = true;
    }
    *out = MouseState{p.col, p.row, static_cast<int16_t>(down ? 1 : 0), 0};
}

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
// something; function keys curses does not know, mouse reports in a
// protocol other than the one curses decodes and the like are swallowed
// whole so none of their bytes pass for typed keys.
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
// mouse asked for yet, left undecoded.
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

void take_mouse_event(const MEVENT& event)
{
    if (event.bstate & BUTTON1_PRESSED) note_press(event.x, event.y);
    if (event.bstate & BUTTON1_RELEASED) mouse.held = false;
}

// Reports that arrive together (a click's press and release) come as one
// KEY_MOUSE, and getmouse() hands their events over newest first; events
// not asked for (the wheel, other buttons) it drops.
void take_mouse_events()
{
    if (!mouse.decoding) {
        skip_mouse_report();
        return;
    }
    constexpr int MAX_EVENTS = 16;
    MEVENT events[MAX_EVENTS];
    int count = 0;
    while (count < MAX_EVENTS && getmouse(&events[count]) == OK) ++count;
    while (count > 0) take_mouse_event(events[--count]);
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

void repaint_whole();

void translate_curses_key(wint_t key)
{
    if (key == KEY_RESIZE) {
        repaint_whole();
        return;
    }
    if (key == KEY_MOUSE) {
        take_mouse_events();
        return;
    }
    if (const KeyCodes* codes = find_curses_key(static_cast<int>(key))) push_codes(*codes);
}

void translate_char(wint_t ch)
{
    switch (ch) {
    case 27: translate_escape(); return;
    // In raw mode Ctrl-C and Ctrl-Z are keys, not signals; they still end
    // and suspend the program.
    case CTRL_C: shutdown_requested = 1; return;
    case CTRL_Z: suspend_pending = 1; return;
    case '\r':
    case '\n': push_code(13); return;
    case 127:
    case 8: push_code(8); return;
    default: break;
    }
    // Other control keys and non-ASCII letters mean nothing to the calculator.
    if (ch >= 0x20 && ch < 0x7F) push_code(static_cast<int>(ch));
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

// How one code page 437 byte is shown: a character, plus A_ALTCHARSET
// when it is one of the terminal's line-drawing characters.
struct Glyph {
    wchar_t ch;
    attr_t attrs;
};
Glyph glyphs[256];

// One ASCII cell for every glyph of the control range and the upper half,
// for terminals that cannot show the glyph itself: arrows become the
// ASCII character they point like, letters lose their accents.
constexpr char ascii_low[] = " oo****.#o#mfdd*><|!PS_|^v><L=^v";
constexpr char ascii_high[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"  // 80h-AFh
    "###|++++++|+++++++++-++++++++=+++++++++++++#####"  // B0h-DFh
    "aBGpEsutFOWd8fen=+><()/~o..Vn2# ";                // E0h-FFh
static_assert(sizeof ascii_low == 33 && sizeof ascii_high == 129, "one stand-in per byte");

char ascii_stand_in(unsigned char byte)
{
    if (byte < 0x20) return ascii_low[byte];
    if (byte == 0x7F) return '^';
    if (byte >= 0x80) return ascii_high[byte - 0x80];
    return static_cast<char>(byte);
}

struct LineGlyph {
    const char* bytes;  // every code page 437 byte drawn with this character
    char acs;           // its letter in the VT100 line-drawing set
};

// Single and double lines alike take the terminal's one kind of line.
constexpr LineGlyph line_glyphs[] = {
    {"\xB3\xBA", 'x'},                  // vertical
    {"\xC4\xCD", 'q'},                  // horizontal
    {"\xDA\xC9\xD5\xD6", 'l'},          // upper left
    {"\xBF\xBB\xB7\xB8", 'k'},          // upper right
    {"\xC0\xC8\xD4\xD3", 'm'},          // lower left
    {"\xD9\xBC\xBE\xBD", 'j'},          // lower right
    {"\xC3\xCC\xC6\xC7", 't'},          // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},          // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},          // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},          // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},          // cross
    {"\xB0\xB1\xB2", 'a'},              // shades
    {"\xDB", '0'},                      // full block
};

// The terminal's line-drawing character for a box-drawing byte, or an
// ASCII stand-in when it has none (acs_map then holds an ASCII one).
bool line_glyph(unsigned char byte, Glyph* out)
{
    for (const LineGlyph& line : line_glyphs)
        if (byte != 0 && std::strchr(line.bytes, byte)) {
            chtype acs = NCURSES_ACS(line.acs);
            out->ch = static_cast<wchar_t>(acs & A_CHARTEXT);
            out->attrs = acs & A_ATTRIBUTES;
            if (out->ch == 0) *out = Glyph{static_cast<wchar_t>(ascii_stand_in(byte)), A_NORMAL};
            return true;
        }
    return false;
}

bool utf8_locale()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// Unicode in a UTF-8 locale; in any other the terminal's line drawing
// for boxes and ASCII for the rest, so that no byte of a multibyte
// character ever reaches a terminal that would show it as two or three.
void plan_glyphs()
{
    bool unicode = utf8_locale();
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        auto glyph = static_cast<wchar_t>(cp437_to_unicode(b));
        if (b >= 0x20 && b < 0x7F)
            glyphs[byte] = Glyph{static_cast<wchar_t>(b), A_NORMAL};
        else if (unicode && wcwidth(glyph) == 1)
            glyphs[byte] = Glyph{glyph, A_NORMAL};
        else if (unicode || !line_glyph(b, &glyphs[byte]))
            glyphs[byte] = Glyph{static_cast<wchar_t>(ascii_stand_in(b)), A_NORMAL};
    }
}

// ------------------------------------------------------------- drawing

uint64_t presented_generation = 0;
bool repaint_needed = true;

void draw_cell(int row, int col, Cell cell)
{
    const Look& look = looks[cell.fg & 15][cell.bg & 7];
    const Glyph& glyph = look.blank ? glyphs[' '] : glyphs[cell.ch];
    wchar_t text[2] = {glyph.ch, L'\0'};
    cchar_t shown;
    setcchar(&shown, text, look.attrs | glyph.attrs, look.pair, nullptr);
    mvwadd_wch(stdscr, row, col, &shown);
}

void draw_surface()
{
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col)
            draw_cell(placement.top + row, placement.left + col, cell_at(row + 1, col + 1));
}

// One centred line in place of the face while the terminal is too small;
// a short form when even the line does not fit.
void draw_size_notice()
{
    char text[96];
    std::snprintf(text, sizeof text, "MERO needs an %dx%d terminal; this one is %dx%d", SCREEN_COLS,
                  SCREEN_ROWS, COLS, LINES);
    if (static_cast<int>(std::strlen(text)) > COLS)
        std::snprintf(text, sizeof text, "need %dx%d, have %dx%d", SCREEN_COLS, SCREEN_ROWS, COLS, LINES);
    int length = static_cast<int>(std::strlen(text));
    int col = length < COLS ? (COLS - length) / 2 : 0;
    mvwaddnstr(stdscr, LINES > 1 ? (LINES - 1) / 2 : 0, col, text, COLS - col);
}

void present()
{
    if (!screen_open) return;
    uint64_t generation = surface_generation();
    if (generation == presented_generation && !repaint_needed) return;
    if (placement.fits)
        draw_surface();
    else if (repaint_needed)
        draw_size_notice();
    wrefresh(stdscr);
    presented_generation = generation;
    repaint_needed = false;
}

// The terminal's content is unknown (a resize, a return from the shell):
// everything is drawn again at the next present.
void repaint_whole()
{
    place_surface();
    werase(stdscr);
    clearok(curscr, TRUE);
    repaint_needed = true;
}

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
    endwin();  // also turns mouse reporting off until the next refresh
    struct sigaction ours {};
    set_tstp_handler(SIG_DFL, &ours);
    kill(0, SIGTSTP);  // the whole process group, as the terminal would
    sigaction(SIGTSTP, &ours, nullptr);
    // Held across the stop, the button's release may never come.
    forget_presses();
    mouse.held = false;
    follow_terminal_size();  // the window may have changed meanwhile
    present();
}

// What the signal handlers asked for, done outside them.
void handle_requests()
{
    if (suspend_pending && !shutdown_requested) suspend();
    if (resize_pending) follow_terminal_size();
}

// Moves keys from curses (which may hold some bytes already read from the
// terminal) into the queue until at least one code or one press is
// waiting or curses has nothing more.  Stopping at a press keeps a key
// typed after a click from acting before it.
void fill_pending()
{
    if (!screen_open) return;
    while (pending.count == 0 && mouse.press_count == 0 && !shutdown_requested) {
        handle_requests();
        Input in = next_input(0);
        if (in.status == ERR) break;
        if (in.status == KEY_CODE_YES)
            translate_curses_key(in.value);
        else
            translate_char(in.value);
    }
    handle_requests();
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
    if (key_available() || mouse.press_count > 0) return;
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
        // Nothing typed: this wait holds a message or an information
        // screen, which no click reaches.
        forget_presses();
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

// Installed before curses starts, so that curses keeps its hands off them.
// No SA_RESTART: a signal must interrupt the wait it arrives in.  They stay
// until exit, so a second signal during shutdown cannot cut the state file
// short.
void install_signal_handlers()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) install_handler(sig, on_shutdown_signal, nullptr);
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
    screen = newterm(nullptr, terminal_out, stdin);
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
