/*
 * Lists the command-line options as rows, in the order --help prints them. A row with a value name
 * takes a value: --log-limit and --timeout take free text, while -e and --load-program take key
 * words or a file and accept "-" as standard input. The use column sorts them: --help and
 * --version stand alone, --log-limit goes with any run, the face's options never with a run
 * without a screen, and --timeout, --no-state, --save and --log only beside -e. -e, --list and
 * --load-program start a run without a screen. A "\n" in a help text begins a line that --help
 * indents.
 */
#include "app/option_table.h"

// In the order --help shows them: first the face's, then the scripts'.
const OptionRow option_table[] = {
    {OptionId::help, "--help", "-h", nullptr, ValueKind::none, false, OptionUse::alone, "this text"},
    {OptionId::version, "--version", nullptr, nullptr, ValueKind::none, false, OptionUse::alone,
     "the version line"},
    {OptionId::log_limit, "--log-limit", nullptr, "SIZE", ValueKind::free_text, false, OptionUse::any,
     "largest size of data.log (default 64M; K, M or G;\n0 turns the log off)"},
    {OptionId::colour_on, "--color", nullptr, nullptr, ValueKind::none, false, OptionUse::face,
     "colours even where NO_COLOR asks for none"},
    {OptionId::colour_off, "--no-color", nullptr, nullptr, ValueKind::none, false, OptionUse::face,
     "no colours, as with NO_COLOR (the last of the two wins)"},
    {OptionId::key_map, "--key-map", nullptr, nullptr, ValueKind::none, false, OptionUse::face,
     "print the keys the key map file adds, and end"},
    {OptionId::line, "--line", nullptr, nullptr, ValueKind::none, false, OptionUse::face,
     "the calculator as lines: keys as -e reads them, a line\nof X for each (by itself where TERM cannot show the face)"},
    {OptionId::screen_reader, "--screen-reader", nullptr, nullptr, ValueKind::none, false, OptionUse::face,
     "for a screen reader: the cursor shown, numbers and messages\nwritten whole (as MERO_SCREEN_READER=1)"},
    {OptionId::keys, "-e", nullptr, "KEYS", ValueKind::key_words, true, OptionUse::command,
     "run the keys (numbers and button names, blank-separated;\n- reads them from standard input) and print X"},
    {OptionId::timeout, "--timeout", nullptr, "SECONDS", ValueKind::free_text, false, OptionUse::keys,
     "stop a program still running after SECONDS (default 10)"},
    {OptionId::no_state, "--no-state", nullptr, nullptr, ValueKind::none, false, OptionUse::keys,
     "start clean instead of from state.log"},
    {OptionId::save, "--save", nullptr, nullptr, ValueKind::none, false, OptionUse::keys,
     "write state.log back afterwards"},
    {OptionId::log, "--log", nullptr, nullptr, ValueKind::none, false, OptionUse::keys, "write data.log"},
    {OptionId::list, "--list", nullptr, nullptr, ValueKind::none, false, OptionUse::command,
     "print the program of state.log as a listing"},
    {OptionId::load_program, "--load-program", nullptr, "FILE", ValueKind::file, true, OptionUse::command,
     "make a listing (- for standard input) the program\nof state.log"},
};
// Counted from the array's size, so a row added above is counted with no other change.
const int option_count = static_cast<int>(sizeof option_table / sizeof option_table[0]);
