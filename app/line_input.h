// Lines for the line mode: edited with history where standard input is a
// terminal (app/line_editor.cpp, the one file that calls libedit), read
// plainly otherwise.
#pragma once
#include <cstddef>
#include <string>

// A longer line is refused whole.
constexpr size_t MAX_LINE_BYTES = 4096;

enum class LineRead : unsigned char {
    line,         // *line holds it, without its end
    too_long,     // read to its end and dropped
    interrupted,  // Ctrl-C or a terminating signal came first
    end,          // end of input
};

// The editor on standard input and output, with the prompt; false when
// it cannot be set up (the caller then reads plainly).
bool open_line_editor(const char* prompt);
LineRead edit_line(std::string* line);
void close_line_editor();

// One line from fd, no echo or editing; a last line without its end counts.
LineRead read_plain_line(int fd, std::string* line);
// Whether the plain reader holds input it has not given out yet.
bool plain_lines_waiting();
