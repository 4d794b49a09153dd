// The command line: --help, --version, the data log's size, the colours,
// the key map and the runs without a screen for scripts (app/option_table.h).
#pragma once
#include <cstdint>
#include <string>

#include "app/exit_status.h"
#include "app/script_commands.h"
#include "files/data_log.h"

// --color and --no-color; automatic follows NO_COLOR and the terminal.
enum class ColourChoice : uint8_t { automatic, on, off };

struct Options {
    std::string dir;                         // --dir DIR; empty: not given
    uint64_t log_limit = DEFAULT_LOG_LIMIT;  // bytes of one data.log; 0: no log
    ColourChoice colour = ColourChoice::automatic;
    bool show_key_map = false;               // --key-map: print the added keys and end
    bool line = false;                       // --line: the line mode instead of the face
    bool screen_reader = false;              // --screen-reader
    ScriptOptions script;                    // a run without a screen, if one is asked for
};

// Nothing to go on and start the calculator with *options, else the exit
// status, what it says said already.
Ending handle_command_line(int argc, char** argv, Options* options);

