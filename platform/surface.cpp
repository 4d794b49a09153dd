#include "platform/surface.h"

namespace {

Cell cells[SCREEN_ROWS][SCREEN_COLS];
uint64_t generation = 1;

struct Window {
    int top = 1, left = 1, bottom = SCREEN_ROWS, right = SCREEN_COLS;
} win;

int cur_row = 1, cur_col = 1;  // window-relative
CursorSpot cursor{1, 1};
uint8_t fg = 7, bg = 0;

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
int win_rows() { return win.bottom - win.top + 1; }
int win_cols() { return win.right - win.left + 1; }

void blank_row(int screen_row)
{
    for (int c = win.left; c <= win.right; ++c)
        cells[screen_row - 1][c - 1] = Cell{' ', fg, bg};
}

void scroll_up()
{
    for (int r = win.top; r < win.bottom; ++r)
        for (int c = win.left; c <= win.right; ++c) cells[r - 1][c - 1] = cells[r][c - 1];
    blank_row(win.bottom);
    ++generation;
}

void next_line()
{
    cur_col = 1;
    if (cur_row < win_rows())
        ++cur_row;
    else
        scroll_up();
}

}  // namespace

void text_window(int top, int left, int bottom, int right)
{
    top = clamp(top, 1, SCREEN_ROWS);
    bottom = clamp(bottom, top, SCREEN_ROWS);
    left = clamp(left, 1, SCREEN_COLS);
    right = clamp(right, left, SCREEN_COLS);
    win = Window{top, left, bottom, right};
    cur_row = cur_col = 1;
}

void set_position(int row, int col)
{
    cur_row = clamp(row, 1, win_rows());
    cur_col = clamp(col, 1, win_cols());
}

void text_color(int colour) { fg = static_cast<uint8_t>(colour & 15); }
void text_background(int colour) { bg = static_cast<uint8_t>(colour & 7); }

void clear_window()
{
    for (int r = win.top; r <= win.bottom; ++r) blank_row(r);
    cur_row = cur_col = 1;
    ++generation;
}

void write_char(uint8_t ch)
{
    if (ch == '\n') {
        next_line();
        return;
    }
    // The wrap is deferred to the next glyph, so text that exactly fills
    // the last row of a window does not scroll it.
    if (cur_col > win_cols()) next_line();
    cells[win.top + cur_row - 2][win.left + cur_col - 2] = Cell{ch, fg, bg};
    ++cur_col;
    ++generation;
}

void write_text(const char* text)
{
    for (const char* p = text; *p; ++p) write_char(static_cast<uint8_t>(*p));
}

Cell cell_at(int row, int col)
{
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return Cell{' ', 7, 0};
    return cells[row - 1][col - 1];
}

void set_cursor_spot(CursorSpot spot) { cursor = CursorSpot{clamp(spot.row, 1, SCREEN_ROWS), clamp(spot.col, 1, SCREEN_COLS)}; }

CursorSpot cursor_spot() { return cursor; }

uint64_t surface_generation() { return generation; }

void surface_reset()
{
    win = Window{};
    fg = 7;
    bg = 0;
    for (auto& row : cells)
        for (auto& c : row) c = Cell{' ', 7, 0};
    cur_row = cur_col = 1;
    ++generation;
}
