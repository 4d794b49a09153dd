#include "platform/screen_reader.h"

#include <cstddef>

namespace {

bool reader_mode = false;
ReaderMarks marks{};

}  // namespace

void set_screen_reader_mode(bool on) { reader_mode = on; }
bool screen_reader_mode() { return reader_mode; }

void rewrite_row_whole(int row)
{
    if (!reader_mode || row < 1 || row > drawing_region().rows) return;
    int surface_row = drawing_region().top + row - 1;
    if (surface_row < 1 || surface_row > surface_rows()) return;  // the face's top row on 24 rows
    auto index = static_cast<std::size_t>(surface_row);
    if (marks.rows.size() <= index) marks.rows.resize(index + 1);
    marks.rows[index] = true;
    marks.any_row = true;
}

ReaderMarks take_reader_marks()
{
    ReaderMarks taken = marks;
    marks = ReaderMarks{};
    return taken;
}

bool reader_marks_pending() { return marks.any_row; }
