// The keystroke program: 100 rows of three fields XX, YY, ZZ, each a text
// of at most two characters.  Row 0 is the blank top; rows after
// `last_row` hold the filler row GTO 00.  The functions work on the
// program they are given.
#pragma once
#include <cstdint>

constexpr int PROGRAM_ROWS = 100;
constexpr int ROW_TEXT_SIZE = 13;  // "%02i- %2s %2s %2s" is 12 characters

using ProgramRows = char[PROGRAM_ROWS][3][3];

struct ProgramMemory {
    ProgramRows rows;

    bool operator==(const ProgramMemory&) const = default;
};

// Blank row 0, the filler in every other row.
void clear_program(ProgramMemory& program);
// The row GTO 00 that fills the memory after the last step.
void set_filler_row(ProgramMemory& program, int row);
// The row text shared by the display, the listing and the state file.
void format_program_row(const ProgramMemory& program, int row, char out[ROW_TEXT_SIZE]);
// The same text for fields that are not (yet) in the memory.
void format_row_text(int row, const char fields[3][3], char out[ROW_TEXT_SIZE]);
// Sets one field, keeping at most its last two characters.
void set_program_field(ProgramMemory& program, int row, int field, const char* text);
// The nearest row of the memory, for pointers and targets read from anywhere.
int16_t clamp_program_row(int row);
