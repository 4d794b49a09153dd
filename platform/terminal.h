// The real platform: a curses terminal for the screen and keys, the
// system clocks for time.
#pragma once
#include <string_view>

// Makes `platform` point at the terminal platform and takes over the
// signals: from here on a signal that would end the process, a crash
// aside, asks the input loop to end in order, and SIGPIPE is ignored.
// Between repaints the terminal rests in one text colour (0-15) on one
// background (0-7): cells in those colours are drawn without a single
// colour change, so they should be the colours of what changes at nearly
// every key.  Without colours the face is drawn as on a terminal that has
// none; with them it still gets only those the terminal has.
void install_terminal_platform(int resting_text, int resting_background, bool colours);

// The terminal platform's clocks for a run that draws nothing and reads no
// key: no screen is opened, and the signals are the front end's to take
// over (ending_signals.h).
// Both platforms ignore SIGXFSZ: a file that grows beyond the size limit
// fails its write instead.
void install_headless_platform();

// Writes text to fd (standard output or error, on the terminal) waiting at
// most a second for it: a terminal nobody reads (a stalled link) gets what
// fits and the program goes on.  Once a write has run out of time, the
// later ones wait no more.  False when not all of text went.
bool write_without_blocking(int fd, std::string_view text);

// Whether curses can drive this terminal: TERM names one it knows that
// places the cursor anywhere on a screen (not a printing terminal, not a
// generic type such as dumb); nothing is sent to the terminal and no file
// is touched.
bool terminal_usable();
