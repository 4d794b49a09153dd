// The exit statuses, one name each; every front end and script command
// ends with one of these (doc/mero.1, EXIT STATUS, says the same to users).
#pragma once
#include <optional>

enum class ExitStatus : int {
    done = 0,
    // The face and the line mode: not saved, someone else's change kept,
    // no terminal, a terminal curses cannot drive, the directory held or
    // not lockable, --dir refused.  A script: an error of the calculator,
    // a file not read or saved, state.log unread for a run that saves,
    // data.log lost, out of memory.  --key-map: a refused map.
    failed = 1,
    refused = 2,      // an unknown argument or option, keys or a listing that do not read, --dir refused for a script
    timed_out = 3,    // a script's program still ran at the timeout
    busy = 4,         // a script that writes finds the directory held or cannot lock it
    output_lost = 5,  // standard output refused X, the listing or a line of the line mode
};

// What a step of the start leaves to do: nothing (go on), or end with a status.
using Ending = std::optional<ExitStatus>;

inline int exit_code(ExitStatus status) { return static_cast<int>(status); }
