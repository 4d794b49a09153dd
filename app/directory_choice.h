// Where the calculator keeps its files: --dir, else MERO_DIR, else the
// current directory.
#pragma once
#include <string>

#include "app/command_line.h"

// The directory asked for: the option wins over the variable; empty for
// the current directory.
std::string chosen_directory(const std::string& option, const char* variable);

// Enters the chosen directory, made first by a run that writes.  A run
// that writes nothing and finds no directory starts clean there instead.
// A relative --load-program FILE still names a file of the directory the
// run started in.  Nothing to go on, else the exit status after saying
// why: refused for a run without a screen, failed for the face and the
// line mode.
Ending enter_chosen_directory(Options* options);
