// Drawing: the 80x25 surface copied onto the terminal, centred, or a
// notice in its place while the terminal is too small for it.
#include <cstdio>
#include <cstring>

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

uint64_t presented_generation = 0;
bool repaint_needed = true;

void place_surface()
{
    placement.fits = LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS;
    placement.top = placement.fits ? (LINES - SCREEN_ROWS) / 2 : 0;
    placement.left = placement.fits ? (COLS - SCREEN_COLS) / 2 : 0;
}

void draw_cell(int row, int col, Cell cell)
{
    cchar_t shown = cell_look(cell);
    mvwadd_wch(stdscr, row, col, &shown);
}

void draw_surface()
{
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0; col < SCREEN_COLS; ++col)
            draw_cell(placement.top + row, placement.left + col, cell_at(row + 1, col + 1));
}

// One centred line in place of the face while the terminal is too small;
// a short form when even the line does not fit.
void draw_size_notice()
{
    char text[96];
    std::snprintf(text, sizeof text, "MERO needs an %dx%d terminal; this one is %dx%d", SCREEN_COLS,
                  SCREEN_ROWS, COLS, LINES);
    if (static_cast<int>(std::strlen(text)) > COLS)
        std::snprintf(text, sizeof text, "need %dx%d, have %dx%d", SCREEN_COLS, SCREEN_ROWS, COLS, LINES);
    int length = static_cast<int>(std::strlen(text));
    int col = length < COLS ? (COLS - length) / 2 : 0;
    mvwaddnstr(stdscr, LINES > 1 ? (LINES - 1) / 2 : 0, col, text, COLS - col);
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
// everything is drawn again at the next present.
void repaint_whole()
{
    place_surface();
    werase(stdscr);
    clearok(curscr, TRUE);
    repaint_needed = true;
}

}  // namespace terminal
