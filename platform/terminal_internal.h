// What the parts of the terminal platform share.  Only the terminal*.cpp
// files include this, and with it curses.
#pragma once
#include <csignal>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/terminal_clock.h"
#include "platform/terminal_crash.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif

namespace terminal {

// ---- the screen's lifetime and waits (terminal.cpp)

extern bool screen_open;
// Set by the SIGTSTP handler and by Ctrl-Z; the next fill_pending()
// suspends.
extern volatile std::sig_atomic_t suspend_pending;
// Moves keys from curses into the key queue until at least one key or
// one press is waiting or curses has nothing more.
void fill_pending();
// fill_pending(), at most once a millisecond: for the quick checks between
// a program's rows, which also ask whether the terminal is still there.  A
// wait always reads everything first.
void probe_input();
// Sleeps until the terminal has input, timeout_ms passes (negative: no
// limit), a signal arrives or the terminal goes.
void wait_for_terminal(int timeout_ms);
// The terminal hung up or failed: nothing reaches the user any more, so
// the program ends in order, as on SIGHUP.
void lose_terminal();
// Bytes for the terminal itself, beside curses' picture.
void send_to_terminal(std::string_view bytes);

// ---- key translation (terminal_keys.cpp)

// Switches curses to keypad mode and learns this terminal's key sequences.
void start_keys();
// Reads one unit of curses input, and the rest of whatever it begins,
// through the input parser into keys; false when curses had nothing.
bool translate_next_input();
bool key_waiting();
Key take_key();  // only when key_waiting()
void forget_keys();
// The text of the paste take_key returned last.
void paste_text(Paste* out);

// ---- the progressive keyboard protocol (terminal_keyboard.cpp)

// Asks whether the terminal has it, once the alternate screen is entered;
// the answers arrive among the keys.
void ask_keyboard_protocol();
// A protocol answer pushes it if it comes in time; the device attributes
// before it mean the terminal lacks it.
void note_protocol_answer();
void note_device_attributes();
// Whether ESC, Ctrl+key and Alt+key arrive as key reports just now.
bool keyboard_pushed();
// Around a suspension: popped before the alternate screen is left, pushed
// again, if it was, once it is back.
void pop_keyboard_protocol();
void push_keyboard_protocol_again();
// give_terminal_back() has popped it for good.
void keyboard_protocol_given_back();

// ---- mouse (terminal_mouse.cpp)

int mouse_reset();
void mouse_show();
void mouse_hide();
void mouse_read(MouseState* out);
bool press_waiting();
void forget_presses();
// Presses and the held button alike, for when a release may never come.
void forget_button();
// Whether curses decodes mouse reports into events yet.
bool mouse_reports_decoded();
// The events of one KEY_MOUSE, into the press queue and the button state.
void take_mouse_events();

// ---- colours and glyphs (terminal_look.cpp)

// resting_text (0-15) on resting_background (0-7) becomes pair 0, the
// colours curses leaves the terminal in between refreshes.  Without
// colours (or a terminal that has none) reverse video marks the caps.
void plan_colours(int resting_text, int resting_background, bool colours);
// Takes the user's character set, before curses starts.
void use_user_character_set();
// Whether the user's character set is UTF-8.
bool utf8_locale();
void plan_glyphs();
// Whether plan_glyphs shows the face's glyphs as ASCII stand-ins.
bool ascii_labels();
// One surface cell as curses shows it.
cchar_t cell_look(Cell cell);
// Beside the surface and behind the size notice: a reset surface's blank.
constexpr Cell outside_surface{' ', 7, 0};

// ---- drawing (terminal_draw.cpp)

// A 1-based cell of the face's region.
struct Point {
    int16_t col;
    int16_t row;
};
// The cell of the face's region under a 0-based terminal cell; false
// beside it: a press there is not the calculator's.
bool surface_point(int x, int y, Point* out);
// False while the terminal is too small to show the surface, or too large
// for curses.
bool surface_fits();
// The terminal's size; not usable when curses cannot hold it (it then
// keeps to a corner of it).
void note_terminal_size(int cols, int rows, bool usable);
void present();
// The terminal's content is unknown: size the surface again and draw
// everything at the next present.
void repaint_whole();

// ---- the terminal's output (terminal_output.cpp)

// Bracketed paste, which the screen switches on and every way of giving
// the terminal back switches off.
constexpr char PASTE_MARKING_ON[] = "\033[?2004h";
constexpr char PASTE_MARKING_OFF[] = "\033[?2004l";

// The terminal the screen goes to (standard output, or /dev/tty when that
// is redirected), as a stream for curses on a descriptor of its own; the
// modes found there are kept for giving the terminal back.
FILE* open_terminal_output();
// The terminal itself, which a cut-off leaves alone.
int terminal_output_fd();
// Learns from this terminal's description what gives it back after a
// crash and installs the crash handlers; the restore stays disarmed until
// the screen is shown.
void prepare_crash_restore();
// The keyboard protocol was pushed or popped: what a crash writes follows,
// armed as it was.
void refresh_crash_restore();
// Kept from the environment, curses starts with the description's size
// (24 rows on most) and sets the terminal's scrolling region to it, and
// resizeterm() does not set it again: a cursor-down stops at the region's bottom, which curses
// does not expect.  This makes the region the whole terminal of this many
// rows; it leaves the cursor where curses does not know it, so a repaint
// (which begins with a clear) must follow.
void scroll_whole_terminal(int rows);
// A string capability of the terminal's description; nullptr where it has
// none (curses' -1 for a name that is no string capability included).
const char* string_capability(const char* name);
// Whether the terminal is of the ANSI kind: only such a one is sent the
// sequences its description does not name (bracketed paste, the keyboard
// protocol's question, OSC 52).
bool speaks_ansi();
// Curses' descriptor points at /dev/null from here on: the program is
// ending, and curses may be stuck writing to a terminal nobody reads.
// Async-signal-safe.
void cut_off_curses();
// While the screen is open the terminal blocks, whatever an earlier
// program left: curses would retry a full non-blocking one in a busy loop.
void hold_terminal_output();
// Curses cut off, the terminal gets its modes and file flags back and,
// when it shows the picture (not the shell's screen, as after a Ctrl-Z),
// the bytes that end it; never waiting more than a second on them.
void give_terminal_back(bool picture_shown);

}  // namespace terminal
