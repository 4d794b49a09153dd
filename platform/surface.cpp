#include "platform/surface.h"

#include <vector>

#include "platform/surface_placement.h"
#include "text/cp437.h"

namespace {

constexpr Cell BLANK{' ', 7, 0};

// The cells, row by row.
struct Grid {
    int rows = FACE_ROWS, cols = FACE_COLS;
    std::vector<Cell> cells = std::vector<Cell>(FACE_ROWS * FACE_COLS, BLANK);
};

// Relative to the drawing region, as every position of the API.
struct Window {
    int top, left, bottom, right;
};

// What the surface holds and where the next write goes.
struct Surface {
    Grid grid;
    Region face = place_face(FACE_COLS, FACE_ROWS);         // the face's 80x25, centred
    Region drawing = face;                                  // where positions count from
    uint64_t generation = 1;                                // counts changes, for the backends
    Window win = Window{1, 1, drawing.rows, drawing.cols};  // the text window
    int cur_row = 1, cur_col = 1;                           // window-relative
    CursorSpot cursor{face.top, face.left};                 // a surface position
    uint8_t fg = 7, bg = 0;                                 // the colours of the next write
} surface;

Window whole_region() { return Window{1, 1, surface.drawing.rows, surface.drawing.cols}; }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
int win_rows() { return surface.win.bottom - surface.win.top + 1; }
int win_cols() { return surface.win.right - surface.win.left + 1; }

// The cell at a surface position; nullptr off the surface.
Cell* surface_slot(int row, int col)
{
    if (row < 1 || row > surface.grid.rows || col < 1 || col > surface.grid.cols) return nullptr;
    return &surface.grid.cells[static_cast<size_t>(row - 1) * static_cast<size_t>(surface.grid.cols) +
                               static_cast<size_t>(col - 1)];
}

Cell* region_slot(int row, int col)
{
    return surface_slot(surface.drawing.top + row - 1, surface.drawing.left + col - 1);
}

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
    for (int c = surface.win.left; c <= surface.win.right; ++c) put(row, c, Cell{' ', surface.fg, surface.bg});
}

void scroll_up()
{
    for (int r = surface.win.top; r < surface.win.bottom; ++r)
        for (int c = surface.win.left; c <= surface.win.right; ++c) put(r, c, get(r + 1, c));
    blank_row(surface.win.bottom);
    ++surface.generation;
}

void next_line()
{
    surface.cur_col = 1;
    if (surface.cur_row < win_rows())
        ++surface.cur_row;
    else
        scroll_up();
}

}  // namespace

void set_surface_size(int cols, int rows)
{
    cols = cols < FEWEST_COLS ? FEWEST_COLS : cols;
    rows = rows < FEWEST_ROWS ? FEWEST_ROWS : rows;
    if (cols == surface.grid.cols && rows == surface.grid.rows) return;
    Grid old = std::move(surface.grid);
    Region old_face = surface.face;
    surface.grid = Grid{rows, cols, std::vector<Cell>(static_cast<size_t>(rows) * static_cast<size_t>(cols), BLANK)};
    surface.face = place_face(cols, rows);
    surface.drawing = surface.face;  // the window and position, which count from it, stay
    surface.cursor = CursorSpot{surface.cursor.row + surface.face.top - old_face.top,
                                surface.cursor.col + surface.face.left - old_face.left};
    // The face's picture moves with its region; a row the old surface did
    // not hold comes back blank.
    for (int r = 1; r <= surface.face.rows; ++r)
        for (int c = 1; c <= surface.face.cols; ++c) {
            int old_row = old_face.top + r - 1, old_col = old_face.left + c - 1;
            bool held = old_row >= 1 && old_row <= old.rows && old_col >= 1 && old_col <= old.cols;
            if (held)
                put(r, c, old.cells[static_cast<size_t>(old_row - 1) * static_cast<size_t>(old.cols) +
                                    static_cast<size_t>(old_col - 1)]);
        }
    ++surface.generation;
}

int surface_rows() { return surface.grid.rows; }
int surface_cols() { return surface.grid.cols; }
Region face_region() { return surface.face; }

void draw_in(Region region)
{
    surface.drawing = region;
    surface.win = whole_region();
    surface.cur_row = surface.cur_col = 1;
}

Region drawing_region() { return surface.drawing; }

void text_window(int top, int left, int bottom, int right)
{
    top = clamp(top, 1, surface.drawing.rows);
    bottom = clamp(bottom, top, surface.drawing.rows);
    left = clamp(left, 1, surface.drawing.cols);
    right = clamp(right, left, surface.drawing.cols);
    surface.win = Window{top, left, bottom, right};
    surface.cur_row = surface.cur_col = 1;
}

void set_position(int row, int col)
{
    surface.cur_row = clamp(row, 1, win_rows());
    surface.cur_col = clamp(col, 1, win_cols());
}

void text_color(int colour) { surface.fg = static_cast<uint8_t>(colour & 15); }
void text_background(int colour) { surface.bg = static_cast<uint8_t>(colour & 7); }

void clear_window()
{
    for (int r = surface.win.top; r <= surface.win.bottom; ++r) blank_row(r);
    surface.cur_row = surface.cur_col = 1;
    ++surface.generation;
}

void write_code_point(char32_t ch)
{
    if (ch == U'\n') {
        next_line();
        return;
    }
    // The wrap is deferred to the next glyph, so text that exactly fills
    // the last row of a window does not scroll it.
    if (surface.cur_col > win_cols()) next_line();
    put(surface.win.top + surface.cur_row - 1, surface.win.left + surface.cur_col - 1,
        Cell{ch, surface.fg, surface.bg});
    ++surface.cur_col;
    ++surface.generation;
}

void write_char(uint8_t ch) { write_code_point(ch == '\n' ? U'\n' : cp437_to_unicode(ch)); }

void write_text(const char* text)
{
    for (const char* p = text; *p; ++p) write_char(static_cast<uint8_t>(*p));
}

Cell cell_at(int row, int col)
{
    if (row < 1 || row > surface.drawing.rows || col < 1 || col > surface.drawing.cols) return BLANK;
    return get(row, col);
}

Cell surface_cell(int row, int col)
{
    const Cell* slot = surface_slot(row, col);
    return slot ? *slot : BLANK;
}

void set_cursor_spot(CursorSpot spot)
{
    surface.cursor = CursorSpot{surface.drawing.top + clamp(spot.row, 1, surface.drawing.rows) - 1,
                                surface.drawing.left + clamp(spot.col, 1, surface.drawing.cols) - 1};
}

CursorSpot cursor_spot()
{
    return CursorSpot{surface.cursor.row - surface.drawing.top + 1, surface.cursor.col - surface.drawing.left + 1};
}

// The face's top row on 24 rows is not on the surface: the cursor stands
// in the first row there is.
CursorSpot surface_cursor()
{
    return CursorSpot{clamp(surface.cursor.row, 1, surface.grid.rows), clamp(surface.cursor.col, 1, surface.grid.cols)};
}

bool face_spot(int row, int col, CursorSpot* out)
{
    int r = row - surface.face.top + 1, c = col - surface.face.left + 1;
    if (r < 1 || r > surface.face.rows || c < 1 || c > surface.face.cols) return false;
    *out = CursorSpot{r, c};
    return true;
}

uint64_t surface_generation() { return surface.generation; }

void surface_reset()
{
    surface.win = whole_region();
    surface.fg = 7;
    surface.bg = 0;
    for (auto& c : surface.grid.cells) c = BLANK;
    surface.cur_row = surface.cur_col = 1;
    ++surface.generation;
}
