#include "platform/screen_reader.h"

namespace {

bool reader_mode = false;
ReaderMarks marks{};
// Stays where it was last put: a present that moves nothing keeps it there.
int last_row = 0, last_col = 0;

}  // namespace

void set_screen_reader_mode(bool on) { reader_mode = on; }
bool screen_reader_mode() { return reader_mode; }

void rewrite_row_whole(int row)
{
    if (row < 1 || row > SCREEN_ROWS) return;
    marks.rows[row] = true;
    marks.any_row = true;
}

void place_cursor(int row, int col)
{
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return;
    if (row == last_row && col == last_col) return;
    marks.cursor_row = last_row = row;
    marks.cursor_col = last_col = col;
}

ReaderMarks take_reader_marks()
{
    ReaderMarks taken = marks;
    taken.cursor_row = last_row;
    taken.cursor_col = last_col;
    marks = ReaderMarks{};
    return taken;
}

bool reader_marks_pending() { return marks.any_row || marks.cursor_row != 0; }
