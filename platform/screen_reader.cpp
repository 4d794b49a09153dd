#include "platform/screen_reader.h"

#include <cstddef>

namespace {

// The mode, and the rows it marked since the backend last took them.
struct ScreenReader {
    bool on = false;      // --screen-reader or MERO_SCREEN_READER=1
    ReaderMarks marks{};  // rows to be written whole at the next present
} screen_reader;

}  // namespace

void set_screen_reader_mode(bool on) { screen_reader.on = on; }
bool screen_reader_mode() { return screen_reader.on; }

void rewrite_row_whole(int row)
{
    if (!screen_reader.on || row < 1 || row > drawing_region().rows) return;
    int surface_row = drawing_region().top + row - 1;
    if (surface_row < 1 || surface_row > surface_rows()) return;  // the face's top row on 24 rows
    auto index = static_cast<std::size_t>(surface_row);
    if (screen_reader.marks.rows.size() <= index) screen_reader.marks.rows.resize(index + 1);
    screen_reader.marks.rows[index] = true;
    screen_reader.marks.any_row = true;
}

ReaderMarks take_reader_marks()
{
    ReaderMarks taken = screen_reader.marks;
    screen_reader.marks = ReaderMarks{};
    return taken;
}

bool reader_marks_pending() { return screen_reader.marks.any_row; }
