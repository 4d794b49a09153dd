// What a screen reader needs of a repaint.  It speaks what the terminal
// writes, so in its mode some rows are written whole even where their
// cells did not change (a number is spoken as a number, not as its last
// digit).  Outside the mode no row is marked.
#pragma once
#include <vector>

#include "platform/surface.h"

void set_screen_reader_mode(bool on);
bool screen_reader_mode();

// The next present writes every cell of this row of the drawing region
// (1-based).
void rewrite_row_whole(int row);

// For the backend: the rows the next present owes the screen reader.
struct ReaderMarks {
    std::vector<bool> rows;  // indexed by surface row, 1-based; may be shorter than the surface
    bool any_row;
};
// The marks since the last take, and forgets them.
ReaderMarks take_reader_marks();
bool reader_marks_pending();
