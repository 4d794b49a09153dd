// The real platform: a curses terminal for the screen and keys, the
// system clocks for time.
#pragma once

// Makes `platform` point at the terminal platform and takes over the
// signals: from here on a signal that would end the process, a crash
// aside, asks the input loop to end in order, and SIGPIPE is ignored.
void install_terminal_platform();

// The terminal platform's clocks for a run that draws nothing and reads no
// key: no screen is opened and the signals keep their usual effect.
void install_headless_platform();
