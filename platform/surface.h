// The one drawing surface: an in-memory grid of cells the terminal's size
// with a small console-style API.  Everything on screen is drawn through
// it; the terminal backend only copies it out, and tests read it back.
//
// Screens draw into a region of the surface, not onto the terminal: every
// position given to or read from the calls below counts from the drawing
// region's top left cell.  Until told otherwise that is the face's region,
// its 80x25 picture centred on the surface.
#pragma once
#include <cstdint>

// The face's picture, the region every screen of today draws into.
constexpr int FACE_ROWS = 25;
constexpr int FACE_COLS = 80;
// The smallest surface: the face without its top row, which is blank on
// every screen.
constexpr int FEWEST_ROWS = FACE_ROWS - 1;
constexpr int FEWEST_COLS = FACE_COLS;

struct Cell {
    char32_t ch;  // a Unicode code point, shown in one column
    uint8_t fg;   // text colour 0..15
    uint8_t bg;   // background 0..7
    bool operator==(const Cell&) const = default;
};

// A rectangle of the surface.  top and left are the surface position of
// its top left cell, 1-based; a region may stand partly off the surface
// (the face's top row on 24 rows), and what is drawn there is lost.
struct Region {
    int top;
    int left;
    int rows;
    int cols;
    bool operator==(const Region&) const = default;
};

// The surface takes cols x rows (at least FEWEST_COLS x FEWEST_ROWS), all
// blank; the face's region is placed on it again, centred, keeps what it
// showed and the cursor spot, and is the drawing region (the window and
// position stay, counted from it).  Until set:
// FACE_COLS x FACE_ROWS.
void set_surface_size(int cols, int rows);
int surface_rows();
int surface_cols();
// Where the face's picture stands on the surface.
Region face_region();
// Positions count from region's top left cell from here on; the window is
// the whole region, the position (1, 1).
void draw_in(Region region);
Region drawing_region();

// Rows and columns are 1-based positions in the drawing region.
void text_window(int top, int left, int bottom, int right);
// Position inside the current window, 1-based.
void set_position(int row, int col);
void text_color(int colour);
void text_background(int colour);
// Fills the current window with blanks in the current colours.
void clear_window();
// Writes at the position: '\n' goes to column 1 of the next window row,
// text past the window's right edge continues on the next row, and moving
// below the last row scrolls the window up.  Every other byte is a code
// page 437 glyph, and the cell holds its code point.
void write_text(const char* text);
void write_char(uint8_t ch);
// Writes one character as write_char does; '\n' is a newline here too.
void write_code_point(char32_t ch);

// A cell of the drawing region; blank beyond the surface.
Cell cell_at(int row, int col);
// A cell by its surface position, for the backend.
Cell surface_cell(int row, int col);

// Where the terminal's cursor stands, for screen readers that follow it:
// a position in the drawing region, set by whoever drew last before they
// present, kept for every present until it is set again.
struct CursorSpot {
    int row;
    int col;
    bool operator==(const CursorSpot&) const = default;
};
// Until set: the top left cell.
void set_cursor_spot(CursorSpot spot);
// The spot, as a position in the drawing region.
CursorSpot cursor_spot();
// The spot as a surface position, kept on the surface.
CursorSpot surface_cursor();
// A surface position as a position in the face's region; false outside it.
bool face_spot(int row, int col, CursorSpot* out);
// Counts changes, so a backend can skip copying an unchanged surface.
uint64_t surface_generation();
// Whole surface black, window = the drawing region, colours 7 on 0,
// position (1, 1); the size and the regions stay.
void surface_reset();
