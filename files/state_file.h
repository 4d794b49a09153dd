// state.log in the current directory: stack, LastX, registers, program
// title, program pointer and program memory, carried from one run to the
// next as a text file that may also be edited by hand.
#pragma once
#include <cstddef>

// Restores what the file holds.  Without a file the program memory is
// cleared and every other field keeps its value; a damaged file gives
// what can be read from it, and whatever cannot be read keeps its value.
void load_state_file();

// Replaces state.log (or, when it is a symbolic link, the file the link
// points to) with the current state in one atomic step; date_line is the
// local date and time in the classic 24-character layout and its newline.
// Returns false when nothing was saved, the old file being left as it
// was, and puts the reason into reason[0 .. reason_size) when reason is
// not null.
bool save_state_file(const char* date_line, char* reason, size_t reason_size);
