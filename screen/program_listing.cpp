#include <cstdio>

#include "engine/program_memory.h"
#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"

namespace {

constexpr int LISTING_COLUMNS = 5;
constexpr int ROWS_PER_COLUMN = 20;
constexpr int WINDOW_TOP = 2;
constexpr int WINDOW_LEFT = 3;
constexpr int HEADER_COL = 4;  // in the window, from row 1

void write_header(const CalcState& state)
{
    char line[96];
    set_position(1, HEADER_COL);
    std::snprintf(line, sizeof line, "Program index at: %2i        Last program row at: %2i",
                  static_cast<int>(state.cur_row), static_cast<int>(state.last_row));
    write_text(line);
    // A long title runs past the right edge and continues on the next row,
    // left of the first listing column.
    set_position(2, HEADER_COL);
    std::snprintf(line, sizeof line, "Program title: %.*s", PROGRAM_TITLE_SIZE - 1,
                  state.program_title);
    write_text(line);
}

void write_program_row(const ProgramMemory& program, int row)
{
    int column = row / ROWS_PER_COLUMN;
    char text[ROW_TEXT_SIZE];
    char cell[ROW_TEXT_SIZE + 4];
    format_program_row(program, row, text);
    // Every column but the last ends with a separator bar.
    std::snprintf(cell, sizeof cell, "%s%s", text, column + 1 < LISTING_COLUMNS ? " \xB3" : "");
    // Screen row 4 + j, column 5 + 15k, inside a window that starts at (2, 3).
    set_position(3 + row % ROWS_PER_COLUMN, 3 + 15 * column);
    write_text(cell);
}

}  // namespace

void show_program_listing(const CalcState& state, const ProgramMemory& program)
{
    text_window(WINDOW_TOP, WINDOW_LEFT, 24, 78);
    use_role(ROLE_LISTING);
    clear_window();
    write_header(state);
    for (int row = 0; row < PROGRAM_ROWS; ++row) write_program_row(program, row);
    set_position(23, 26);
    write_text("Press any key to continue");
}

CursorSpot program_listing_first_text() { return CursorSpot{WINDOW_TOP, WINDOW_LEFT + HEADER_COL - 1}; }
