/*
 * Stores program rows as three two-character fields each and writes their listing text; each field
 * write keeps the last two characters of its text, and rows with no step hold the GTO 00 filler.
 */
#include "engine/program_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/buttons.h"

static void set_row(ProgramMemory& program, int row, const char* xx, const char* yy, const char* zz)
{
    set_program_field(program, row, 0, xx);
    set_program_field(program, row, 1, yy);
    set_program_field(program, row, 2, zz);
}

// GTO 00.
void set_filler_row(ProgramMemory& program, int row)
{
    // Built once, on the first call, from KEYCODE_GTO.
    static const std::string gto = std::to_string(KEYCODE_GTO);
    set_row(program, row, "  ", gto.c_str(), "00");
}

void clear_program(ProgramMemory& program)
{
    set_row(program, 0, "  ", "  ", "  ");
    // Row 0 is left blank and every later row becomes a filler.
    for (int row = 1; row < PROGRAM_ROWS; ++row) set_filler_row(program, row);
}

void set_program_field(ProgramMemory& program, int row, int field, const char* text)
{
    // A row or field out of range is ignored without notice.
    if (row < 0 || row >= PROGRAM_ROWS || field < 0 || field > 2) return;
    size_t n = std::strlen(text);
    // The last two characters are kept: "123" stores "23", while "-5" and "7" are stored as they
    // are.
    const char* tail = n > 2 ? text + n - 2 : text;
    std::snprintf(program.rows[row][field], 3, "%s", tail);
}

int16_t clamp_program_row(int row) { return static_cast<int16_t>(std::clamp(row, 0, PROGRAM_ROWS - 1)); }

void format_row_text(int row, const char fields[3][3], char out[ROW_TEXT_SIZE])
{
    char text[48];
    // A two-digit row number gives exactly twelve characters, so the %.12s cut only shortens rows
    // numbered 100 or more.
    std::snprintf(text, sizeof text, "%02i- %2.2s %2.2s %2.2s", row, fields[0], fields[1], fields[2]);
    std::snprintf(out, ROW_TEXT_SIZE, "%.12s", text);
}

void format_program_row(const ProgramMemory& program, int row, char out[ROW_TEXT_SIZE])
{
    // An out-of-range row is shown as row 0 instead of reading outside the rows.
    if (row < 0 || row >= PROGRAM_ROWS) row = 0;
    format_row_text(row, program.rows[row], out);
}
