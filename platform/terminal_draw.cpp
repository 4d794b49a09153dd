// Drawing: the surface, which takes the terminal's size, copied onto it
// (the face centred there, without its blank top row on one of 24 rows),
// or a notice in its place while the terminal is too small or too large
// for it.
#include <algorithm>
#include <string>

#include "platform/screen_reader.h"
#include "platform/shown_cells.h"
#include "platform/surface_placement.h"
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

// The terminal's own size, which curses does not have when it cannot hold it.
struct TerminalSize {
    int cols;
    int rows;
    bool usable;
};

// What the terminal was last given.
struct Drawn {
    bool surface_shown = true;  // false while the size notice stands instead
    TerminalSize terminal_size{FACE_COLS, FACE_ROWS, true};
    uint64_t presented_generation = 0;  // the surface's generation at the last present
    CursorSpot presented_cursor{0, 0};
    bool repaint_needed = true;  // the terminal's content is unknown
    // What curses was last given: only cells that differ from it are given
    // again, so curses compares and writes a few cells, not all of them.
    ShownCells shown;
} drawn;

// A terminal that shows the surface gives it its size; one that does not
// leaves it as it was while the notice stands.
void place_on_terminal()
{
    drawn.surface_shown = drawn.terminal_size.usable && surface_fits_terminal(COLS, LINES);
    if (drawn.surface_shown) set_surface_size(COLS, LINES);
}

void draw_surface()
{
    drawn.shown.hand_over_changes([](ShownCells::Run run, const Cell* cells) {
        wmove(stdscr, run.row - 1, run.col - 1);
        for (int i = 0; i < run.length; ++i) {
            cchar_t look = cell_look(cells[i]);
            // The bottom right cell is set, then the cursor cannot
            // advance: an error that changes nothing.
            wadd_wch(stdscr, &look);
        }
    });
}

// Curses writes only the cells that differ from what it last wrote: a row
// a screen reader should hear whole is written whole.
void write_marked_rows_whole()
{
    ReaderMarks marks = take_reader_marks();
    if (!marks.any_row) return;
    int rows = std::min(static_cast<int>(marks.rows.size()) - 1, surface_rows());
    for (int row = 1; row <= rows; ++row)
        if (marks.rows[static_cast<size_t>(row)]) wredrawln(stdscr, row - 1, 1);
}

void put_cursor(CursorSpot spot) { wmove(stdscr, spot.row - 1, spot.col - 1); }

// Everything blank.  werase() would blank in pair 0, whose colours are
// the resting ones, not those of an empty screen.
void blank_terminal()
{
    cchar_t blank = cell_look(outside_surface);
    for (int row = 0; row < LINES; ++row) mvwhline_set(stdscr, row, 0, &blank, COLS);
}

// One centred line in place of the face while the terminal is too small
// or too large, in a form that fits its width.
void draw_size_notice()
{
    std::string text = drawn.terminal_size.usable
                           ? size_notice(COLS, LINES, false, COLS)
                           : size_notice(drawn.terminal_size.cols, drawn.terminal_size.rows, true, COLS);
    int length = static_cast<int>(text.size());
    int col = (COLS - length) / 2;
    wmove(stdscr, (LINES - 1) / 2, col);
    Cell letter = outside_surface;
    for (int i = 0; i < length; ++i) {
        letter.ch = static_cast<unsigned char>(text[i]);
        cchar_t look = cell_look(letter);
        wadd_wch(stdscr, &look);
    }
    wmove(stdscr, (LINES - 1) / 2, col);  // the only text there is to read
}

}  // namespace

bool surface_point(int x, int y, Point* out)
{
    CursorSpot spot{};
    if (!drawn.surface_shown || !face_spot(y + 1, x + 1, &spot)) return false;
    *out = Point{static_cast<int16_t>(spot.col), static_cast<int16_t>(spot.row)};
    return true;
}

bool surface_fits() { return drawn.surface_shown; }

void note_terminal_size(int cols, int rows, bool usable) { drawn.terminal_size = TerminalSize{cols, rows, usable}; }

void present()
{
    if (!screen_open) return;
    uint64_t generation = surface_generation();
    CursorSpot cursor = surface_cursor();
    bool rows_owed = reader_marks_pending();
    if (generation == drawn.presented_generation && cursor == drawn.presented_cursor && !drawn.repaint_needed &&
        !rows_owed)
        return;
    if (drawn.surface_shown) {
        draw_surface();
        write_marked_rows_whole();
        put_cursor(cursor);
    } else {
        take_reader_marks();  // nothing of the face is on the terminal to write
        if (drawn.repaint_needed) draw_size_notice();
    }
    wrefresh(stdscr);
    drawn.presented_generation = generation;
    drawn.presented_cursor = cursor;
    drawn.repaint_needed = false;
}

// The terminal's content is unknown (a resize, a return from the shell):
// everything is drawn again at the next present.  Only here does the
// surface take a new size or give way to the size notice, so only here is
// the copy of what curses was given forgotten: curses now holds blanks.
void repaint_whole()
{
    place_on_terminal();
    blank_terminal();
    clearok(curscr, TRUE);
    drawn.shown.forget_as(outside_surface);
    drawn.repaint_needed = true;
}

}  // namespace terminal
