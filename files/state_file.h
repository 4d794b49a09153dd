// state.log in the current directory: stack, LastX, registers, program
// title, program pointer and program memory, carried from one run to the
// next as a text file that may also be edited by hand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/machine.h"
#include "files/fault.h"

struct StateLoad {
    bool loaded = false;  // a file was read
    bool unread = false;  // a file is there that could not be read
    Fault fault;          // why it could not be read or did not load cleanly ("state.log: cut short")
};

// Restores what the file holds; X then counts as a finished result, so
// the next digit lifts the stack.  Without a file, or with one that
// cannot be read, the program memory is cleared and every other field
// keeps its value; a damaged file gives what can be read from it, and
// whatever cannot be read keeps its value.  Reads only: for runs that
// will not save.
StateLoad load_state_file(Machine* into);

// What a session that will save does with a state.log that exists but
// cannot be read or did not load cleanly.
enum class DamagedState : uint8_t {
    set_aside,  // renamed to state.log.bad (.bad.1, ...) at once; the session goes on
    refuse,     // left as it is; the session cannot save
    not_read,   // the file is not read at all: the session starts clean and replaces it
};

struct StateFileStart {
    bool found = true;  // state.log stood for something at start: a file, a link, or a name in the way
    bool can_save = true;
    Fault cannot_save;                 // why not, when can_save is false
    std::vector<std::string> notices;  // what the user should be told
};

// The start of a session, for the one calculator that holds the lock of
// the working directory and of the directory state.log leads to: loads
// the file, removes what an interrupted save left, decides whether the
// state can be saved and reserves the space the save will need.  With
// DamagedState::refuse and a damaged file nothing is changed at all.
StateFileStart start_state_file(Machine* into, DamagedState damaged = DamagedState::set_aside);

// Replaces state.log (or, when it is a symbolic link that may be followed,
// the file the link points to) with the current state in one atomic step;
// date_line is the local date and time in the classic 24-character layout
// and its newline.  Returns false when nothing was saved (the name is no
// regular file, the file is read-only, or a step failed), the old file
// being left as it was, and *fault, when given, says why.
//
// After start_state_file, a state.log that is no longer the file the
// session left (another file, another size or modification time, one
// that appeared or vanished) is someone else's change: it is first kept
// as state.log.conflict (.conflict.1, ...), and *kept, when given, says
// so; it is empty when there was no such change.
//
// A title byte the title's line cannot hold (0Dh, 0Ah) is saved as a
// blank, and *changed, when given, says so; it is empty otherwise.
bool save_state_file(const Machine& m, const char* date_line, Fault* fault, std::string* kept = nullptr,
                     std::string* changed = nullptr);

// Forgets what start_state_file decided, dropping its reservation: for a
// session that ends without saving, and for tests.
void forget_state_file_session();
