// What a screen reader needs of a repaint.  It speaks what the terminal
// writes and follows the cursor, so in its mode some rows are written
// whole even where their cells did not change (a number is spoken as a
// number, not as its last digit), and the visible cursor stands where the
// user should look.  Outside the mode the marks are taken and dropped.
#pragma once
#include "platform/surface.h"

void set_screen_reader_mode(bool on);
bool screen_reader_mode();

// The next present writes every cell of this surface row (1-based).
void rewrite_row_whole(int row);
// The surface cell (1-based) where the cursor stands after the next present.
void place_cursor(int row, int col);

// For the backend: what the next present owes the screen reader.
struct ReaderMarks {
    bool rows[SCREEN_ROWS + 1];  // indexed by surface row, 1-based
    bool any_row;
    int cursor_row;  // 0: no place asked for since the last present
    int cursor_col;
};
// The marks since the last take, and forgets them.
ReaderMarks take_reader_marks();
bool reader_marks_pending();
