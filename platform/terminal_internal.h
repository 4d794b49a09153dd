// What the parts of the terminal platform share.  Only the terminal*.cpp
// files include this, and with it curses.
#pragma once
#include <csignal>
#include <cstdint>

#include "platform/platform.h"
#include "platform/surface.h"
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
// Moves keys from curses into the key queue until at least one code or
// one press is waiting or curses has nothing more.
void fill_pending();
// fill_pending(), at most once a millisecond: for the quick checks between
// a program's rows.  A wait always reads everything first.
void probe_input();

// ---- key translation (terminal_keys.cpp)

// Switches curses to keypad mode and learns this terminal's key sequences.
void start_keys();
// Translates one unit of curses input into keys; false when curses had
// nothing.
bool translate_next_input();
bool key_waiting();
Key take_key();  // only when key_waiting()
void forget_keys();
// The text of the paste take_key returned last.
void paste_text(Paste* out);

// ---- mouse (terminal_mouse.cpp)

int mouse_reset();
void mouse_show();
void mouse_hide();
void mouse_set_threshold();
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
// colours curses leaves the terminal in between refreshes.
void plan_colours(int resting_text, int resting_background);
void plan_glyphs();
// One surface cell as curses shows it.
cchar_t cell_look(Cell cell);
// Beside the surface and behind the size notice: a reset surface's blank.
constexpr Cell outside_surface{' ', 7, 0};

// ---- drawing (terminal_draw.cpp)

// A 1-based surface cell.
struct Point {
    int16_t col;
    int16_t row;
};
// The surface cell under a 0-based terminal cell; false beside the surface.
bool surface_point(int x, int y, Point* out);
// False while the terminal is too small to show the surface.
bool surface_fits();
void present();
// The terminal's content is unknown: place the surface again and draw
// everything at the next present.
void repaint_whole();

// ---- a crash (terminal_crash.cpp)

// Bracketed paste, which the screen switches on and every way of giving
// the terminal back switches off.
constexpr char PASTE_MARKING_ON[] = "\033[?2004h";
constexpr char PASTE_MARKING_OFF[] = "\033[?2004l";

// Learns from this terminal's description what gives it back after a
// crash, keeps the modes found before curses changed them (shell_modes,
// may be null) and installs the crash handlers; the restore stays
// disarmed until the screen is shown.
void prepare_crash_restore(int fd, const termios* shell_modes);

// ---- clocks (terminal_clock.cpp)

uint32_t clock_seconds();
uint64_t monotonic_ms();
void date_text(char out[26]);

}  // namespace terminal
