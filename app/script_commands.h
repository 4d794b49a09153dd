// The calculator without a screen, for scripts: keys given as text
// (mero -e), and the program as a listing (--list, --load-program).
#pragma once
#include <cstdint>
#include <string>

#include "app/exit_status.h"

enum class ScriptCommand : uint8_t { none, keys, list, load_program };

struct ScriptOptions {
    ScriptCommand command = ScriptCommand::none;
    std::string keys;          // -e KEYS; "-" reads them from standard input
    std::string program_file;  // --load-program FILE; "-" for standard input
    uint64_t timeout_ms = 10000;
    bool timeout_given = false;
    bool save = false;      // write state.log back after the keys
    bool log = false;       // write data.log
    bool no_state = false;  // start clean instead of from state.log
};

// Exit status (app/exit_status.h): done; failed for an error of the
// calculator, or a file that could not be read or written; refused for
// keys or a listing that do not read; timed_out for a program still
// running at the timeout; busy when another calculator holds the
// directory; output_lost when X or the listing could not be written to
// standard output (nothing saved).  Messages go to standard error, X or
// the listing to standard output.  Needs a platform for its clocks, none
// for a screen.
ExitStatus run_script_command(const ScriptOptions& options, uint64_t log_limit);
