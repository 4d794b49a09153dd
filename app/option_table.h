// Every option of the command line once: its spellings, its value, its
// line in --help and where it belongs.  The parser, --help and the shell
// completions all read this table.
#pragma once
#include <cstdint>

enum class OptionId : uint8_t {
    help, version, dir, log_limit, colour_on, colour_off, key_map, line, screen_reader,
    keys, timeout, no_state, save, log, list, load_program,
};

// Where an option belongs.
enum class OptionUse : uint8_t {
    alone,    // the only argument: it answers and ends
    face,     // the calculator on the screen, never a run without one
    any,      // the face and every run without a screen
    command,  // starts a run without a screen; at most one of them
    keys,     // only beside -e
};

// What a shell offers for an option's value.
enum class ValueKind : uint8_t {
    none,       // the option takes no value
    free_text,  // anything: nothing to offer
    key_words,  // the buttons' names -e reads
    file,       // a file name
    directory,  // a directory's name
};

struct OptionRow {
    OptionId id;
    const char* name;   // "--help", "-e"
    const char* alias;  // another spelling, or nullptr: "-h"
    const char* value;  // the value's name in --help, or nullptr: "SIZE"
    ValueKind completes;
    bool dash_is_stdin;  // "-" as the value reads standard input
    OptionUse use;
    const char* help;   // for --help; lines after the first are indented there
};

extern const OptionRow option_table[];
extern const int option_count;

// Whether this option takes a value, as "--name VALUE" and, for a long
// name, also as "--name=VALUE".
inline bool takes_value(const OptionRow& row) { return row.value != nullptr; }
