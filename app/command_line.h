// The calculator has no options; --help and --version answer and exit.
#pragma once

// Returns -1 to go on and start the calculator, else the exit status.
int handle_command_line(int argc, char** argv);
