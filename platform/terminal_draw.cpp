// Drawing: the 80x25 surface copied onto the terminal, centred, or a
// notice in its place while the terminal is too small for it.
#include <cstdio>
#include <cstring>

#include "platform/shown_cells.h"
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

// Where the 80x25 surface stands on the terminal: centred on a larger
// one; on a smaller one it is not shown at all.
struct Placement {
    int top;  // 0-based terminal row of surface row 1
    int left;
    bool fits;
};
Placement placement{0, 0, true};

// The terminal's own size, which curses does not have when it cannot hold it.
struct TerminalSize {
    int cols;
    int rows;
    bool usable;
};
TerminalSize terminal_size{SCREEN_COLS, SCREEN_ROWS, true};

uint64_t presented_generation = 0;
bool repaint_needed = true;
// What curses was last given: only cells that differ from it are given
// again, so curses compares and writes a few cells, not all 2,000.
ShownCells shown;

void place_surface()
{
    placement.fits = terminal_size.usable && LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS;
    placement.top = placement.fits ? (LINES - SCREEN_ROWS) / 2 : 0;
    placement.left = placement.fits ? (COLS - SCREEN_COLS) / 2 : 0;
}

void draw_surface()
{
    shown.hand_over_changes([](ShownCells::Run run, const Cell* cells) {
        wmove(stdscr, placement.top + run.row - 1, placement.left + run.col - 1);
        for (int i = 0; i < run.length; ++i) {
            cchar_t look = cell_look(cells[i]);
            // The bottom right cell is set, then the cursor cannot
            // advance: an error that changes nothing.
            wadd_wch(stdscr, &look);
        }
    });
}

// Everything blank.  werase() would blank in pair 0, whose colours are
// the resting ones, not those of an empty screen.
void blank_terminal()
{
    cchar_t blank = cell_look(outside_surface);
    for (int row = 0; row < LINES; ++row) mvwhline_set(stdscr, row, 0, &blank, COLS);
}

void size_notice_text(char* text, size_t size)
{
    if (!terminal_size.usable) {
        int cols = terminal_size.cols, rows = terminal_size.rows;
        std::snprintf(text, size, "MERO cannot use a %dx%d terminal; make it smaller", cols, rows);
        if (static_cast<int>(std::strlen(text)) > COLS) std::snprintf(text, size, "too large: %dx%d", cols, rows);
        return;
    }
    std::snprintf(text, size, "MERO needs an %dx%d terminal; this one is %dx%d", SCREEN_COLS, SCREEN_ROWS, COLS, LINES);
    if (static_cast<int>(std::strlen(text)) > COLS)
        std::snprintf(text, size, "need %dx%d, have %dx%d", SCREEN_COLS, SCREEN_ROWS, COLS, LINES);
}

// One centred line in place of the face while the terminal is too small
// or too large; a short form when even the line does not fit.
void draw_size_notice()
{
    char text[96];
    size_notice_text(text, sizeof text);
    int length = static_cast<int>(std::strlen(text));
    int col = length < COLS ? (COLS - length) / 2 : 0;
    wmove(stdscr, LINES > 1 ? (LINES - 1) / 2 : 0, col);
    Cell letter = outside_surface;
    for (int i = 0; i < length && col + i < COLS; ++i) {
        letter.ch = static_cast<uint8_t>(text[i]);
        cchar_t look = cell_look(letter);
        wadd_wch(stdscr, &look);
    }
}

}  // namespace

bool surface_point(int x, int y, Point* out)
{
    int col = x - placement.left + 1;
    int row = y - placement.top + 1;
    if (!placement.fits || col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return false;
    *out = Point{static_cast<int16_t>(col), static_cast<int16_t>(row)};
    return true;
}

bool surface_fits() { return placement.fits; }

void note_terminal_size(int cols, int rows, bool usable) { terminal_size = TerminalSize{cols, rows, usable}; }

void present()
{
    if (!screen_open) return;
    uint64_t generation = surface_generation();
    if (generation == presented_generation && !repaint_needed) return;
    if (placement.fits)
        draw_surface();
    else if (repaint_needed)
        draw_size_notice();
    wrefresh(stdscr);
    presented_generation = generation;
    repaint_needed = false;
}

// The terminal's content is unknown (a resize, a return from the shell):
// everything is drawn again at the next present.  Only here does the
// surface move or give way to the size notice, so only here is the copy
// of what curses was given forgotten.
void repaint_whole()
{
    place_surface();
    blank_terminal();
    clearok(curscr, TRUE);
    shown.forget();
    repaint_needed = true;
}

}  // namespace terminal
