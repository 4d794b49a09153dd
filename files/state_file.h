// state.log in the current directory: stack, LastX, registers, program
// title, program pointer and program memory, carried from one run to the
// next as a text file that may also be edited by hand.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct StateLoad {
    bool loaded = false;   // a file was read
    std::string unclean;   // why the file did not load cleanly ("cut short"...), if it did not
    std::string problem;   // why no file could be read, if one is there
};

// Restores what the file holds; X then counts as a finished result, so
// the next digit lifts the stack.  Without a file the program memory is
// cleared and every other field keeps its value; a damaged file gives
// what can be read from it, and whatever cannot be read keeps its value.
StateLoad load_state_file();

struct StateFileStart {
    std::vector<std::string> notices;  // what the user should be told
};

// The start of a session, for the one calculator that holds the
// directory's lock: loads the file, removes what an interrupted save left,
// decides whether the state can be saved and reserves the space the save
// will need.
StateFileStart start_state_file();

// Replaces state.log (or, when it is a symbolic link that may be followed,
// the file the link points to) with the current state in one atomic step;
// date_line is the local date and time in the classic 24-character layout
// and its newline.  A file that did not load cleanly is first kept as
// state.log.bad.  Returns false when nothing was saved (the name is no
// regular file, the file is read-only, or a step failed), the old file
// being left as it was, and puts the reason into reason[0 .. reason_size)
// when reason is not null.
bool save_state_file(const char* date_line, char* reason, size_t reason_size);

// Forgets what start_state_file decided, dropping its reservation (tests).
void forget_state_file_session();
