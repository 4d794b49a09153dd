// One session of the calculator with its files, for every front end (the
// face and each run without a screen): the directories' locks, state.log
// loaded, data.log opened, and at the end the log closed and the state
// saved.  The session decides what the user is told and the exit status,
// the same for every front end; the front end only says when.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/exit_status.h"

enum class Front : uint8_t {
    face,    // notices go to the bottom row; a damaged state.log is set aside
    script,  // notices go to standard error; a damaged state.log stops a saving run
};

struct SessionPlan {
    Front front = Front::script;
    bool save = false;       // state.log is written back at the end
    bool read_state = true;  // false: state.log is not read, the calculator starts clean
    uint64_t log_limit = 0;  // data.log's limit in bytes; 0: no log
};

struct SessionStart {
    Ending status;                     // given: no session; exit with it, the reason said already
    bool state_unread = false;         // a state.log is there that could not be read
    bool first_start = false;          // no state.log yet, and one can be saved: not used here before
    std::vector<std::string> notices;  // for the face's bottom row; a script's are said already
};

// Once, after a platform is installed.  A session that writes takes the
// working directory's lock and that of every directory its files lead to
// first; another calculator holding one ends it with status failed (the
// face) or busy (a script).  A script that is to save refuses with status
// failed, and changes nothing, when the state cannot be saved.
SessionStart start_session(const SessionPlan& plan);

struct SessionEnd {
    ExitStatus status = ExitStatus::done;  // failed: not saved, someone else's change kept, or a script's log failed
    std::vector<std::string> messages;  // for standard error, once the terminal is the user's again
};

// Closes data.log and, with save, saves state.log; without, the space
// reserved for the save is given back.
SessionEnd end_session(bool save);

// "mero: text" on standard error as it was before data.log took it over.
void say(const std::string& text);
void say_all(const std::vector<std::string>& texts);

// Says that standard output refused a write (error, an errno value); the
// exit status for it, the same for a script and the line mode.
ExitStatus say_output_failed(int error);
