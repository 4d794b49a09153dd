#include "platform/screen_reader.h"

namespace {

bool reader_mode = false;
ReaderMarks marks{};

}  // namespace

void set_screen_reader_mode(bool on) { reader_mode = on; }
bool screen_reader_mode() { return reader_mode; }

void rewrite_row_whole(int row)
{
    if (!reader_mode || row < 1 || row > SCREEN_ROWS) return;
    marks.rows[row] = true;
    marks.any_row = true;
}

ReaderMarks take_reader_marks()
{
    ReaderMarks taken = marks;
    marks = ReaderMarks{};
    return taken;
}

bool reader_marks_pending() { return marks.any_row; }
