#include "platform/surface.h"

#include <vector>

#include "platform/surface_placement.h"
#include "text/cp437.h"

namespace {

constexpr Cell BLANK{' ', 7, 0};

struct Grid {
    int rows = FACE_ROWS, cols = FACE_COLS;
    std::vector<Cell> cells = std::vector<Cell>(FACE_ROWS * FACE_COLS, BLANK);
} grid;

Region face = place_face(FACE_COLS, FACE_ROWS);
Region drawing = face;
uint64_t generation = 1;

// Relative to the drawing region, as every position of the API.
struct Window {
    int top, left, bottom, right;
};
Window whole_region() { return Window{1, 1, drawing.rows, drawing.cols}; }
Window win = whole_region();

int cur_row = 1, cur_col = 1;            // window-relative
CursorSpot cursor{face.top, face.left};  // a surface position
uint8_t fg = 7, bg = 0;

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
int win_rows() { return win.bottom - win.top + 1; }
int win_cols() { return win.right - win.left + 1; }

// The cell at a surface position; nullptr off the surface.
Cell* surface_slot(int row, int col)
{
    if (row < 1 || row > grid.rows || col < 1 || col > grid.cols) return nullptr;
    return &grid.cells[static_cast<size_t>(row - 1) * static_cast<size_t>(grid.cols) + static_cast<size_t>(col - 1)];
}

Cell* region_slot(int row, int col) { return surface_slot(drawing.top + row - 1, drawing.left + col - 1); }

void put(int row, int col, Cell cell)
{
    if (Cell* slot = region_slot(row, col)) *slot = cell;
}

Cell get(int row, int col)
{
    const Cell* slot = region_slot(row, col);
    return slot ? *slot : BLANK;
}

void blank_row(int row)
{
    for (int c = win.left; c <= win.right; ++c) put(row, c, Cell{' ', fg, bg});
}

void scroll_up()
{
    for (int r = win.top; r < win.bottom; ++r)
        for (int c = win.left; c <= win.right; ++c) put(r, c, get(r + 1, c));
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

void set_surface_size(int cols, int rows)
{
    cols = cols < FEWEST_COLS ? FEWEST_COLS : cols;
    rows = rows < FEWEST_ROWS ? FEWEST_ROWS : rows;
    if (cols == grid.cols && rows == grid.rows) return;
    Grid old = std::move(grid);
    Region old_face = face;
    grid = Grid{rows, cols, std::vector<Cell>(static_cast<size_t>(rows) * static_cast<size_t>(cols), BLANK)};
    face = place_face(cols, rows);
    drawing = face;  // the window and position, which count from it, stay
    cursor = CursorSpot{cursor.row + face.top - old_face.top, cursor.col + face.left - old_face.left};
    // The face's picture moves with its region; a row the old surface did
    // not hold comes back blank.
    for (int r = 1; r <= face.rows; ++r)
        for (int c = 1; c <= face.cols; ++c) {
            int old_row = old_face.top + r - 1, old_col = old_face.left + c - 1;
            bool held = old_row >= 1 && old_row <= old.rows && old_col >= 1 && old_col <= old.cols;
            if (held)
                put(r, c, old.cells[static_cast<size_t>(old_row - 1) * static_cast<size_t>(old.cols) +
                                    static_cast<size_t>(old_col - 1)]);
        }
    ++generation;
}

int surface_rows() { return grid.rows; }
int surface_cols() { return grid.cols; }
Region face_region() { return face; }

void draw_in(Region region)
{
    drawing = region;
    win = whole_region();
    cur_row = cur_col = 1;
}

Region drawing_region() { return drawing; }

void text_window(int top, int left, int bottom, int right)
{
    top = clamp(top, 1, drawing.rows);
    bottom = clamp(bottom, top, drawing.rows);
    left = clamp(left, 1, drawing.cols);
    right = clamp(right, left, drawing.cols);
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

void write_code_point(char32_t ch)
{
    if (ch == U'\n') {
        next_line();
        return;
    }
    // The wrap is deferred to the next glyph, so text that exactly fills
    // the last row of a window does not scroll it.
    if (cur_col > win_cols()) next_line();
    put(win.top + cur_row - 1, win.left + cur_col - 1, Cell{ch, fg, bg});
    ++cur_col;
    ++generation;
}

void write_char(uint8_t ch) { write_code_point(ch == '\n' ? U'\n' : cp437_to_unicode(ch)); }

void write_text(const char* text)
{
    for (const char* p = text; *p; ++p) write_char(static_cast<uint8_t>(*p));
}

Cell cell_at(int row, int col)
{
    if (row < 1 || row > drawing.rows || col < 1 || col > drawing.cols) return BLANK;
    return get(row, col);
}

Cell surface_cell(int row, int col)
{
    const Cell* slot = surface_slot(row, col);
    return slot ? *slot : BLANK;
}

void set_cursor_spot(CursorSpot spot)
{
    cursor = CursorSpot{drawing.top + clamp(spot.row, 1, drawing.rows) - 1,
                        drawing.left + clamp(spot.col, 1, drawing.cols) - 1};
}

CursorSpot cursor_spot() { return CursorSpot{cursor.row - drawing.top + 1, cursor.col - drawing.left + 1}; }

// The face's top row on 24 rows is not on the surface: the cursor stands
// in the first row there is.
CursorSpot surface_cursor() { return CursorSpot{clamp(cursor.row, 1, grid.rows), clamp(cursor.col, 1, grid.cols)}; }

bool face_spot(int row, int col, CursorSpot* out)
{
    int r = row - face.top + 1, c = col - face.left + 1;
    if (r < 1 || r > face.rows || c < 1 || c > face.cols) return false;
    *out = CursorSpot{r, c};
    return true;
}

uint64_t surface_generation() { return generation; }

void surface_reset()
{
    win = whole_region();
    fg = 7;
    bg = 0;
    for (auto& c : grid.cells) c = BLANK;
    cur_row = cur_col = 1;
    ++generation;
}
