// The real platform: a curses terminal for the screen and keys, the
// system clocks for time.
#pragma once

// Makes `platform` point at the terminal platform.
void install_terminal_platform();
