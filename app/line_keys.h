// One line of the line mode performed: its words and keys, and what it
// prints: X and the indicators that differ from a fresh start, the rows a
// line recorded in PRGM mode, or why the line stopped.
#pragma once
#include <string>

struct LineOutcome {
    bool quit = false;        // quit, or a terminating signal
    bool input_gone = false;  // the input ended while a program ran
};

// Prints through print_out (one line at a time, without its end).
LineOutcome perform_line(const std::string& line, bool log, void (*print_out)(const std::string&));

// Whether a line still waits to be read; the input's end is no reason to
// stop a program while one does.
void set_lines_waiting(bool (*lines_waiting)());
