// The one drawing surface: an in-memory 80x25 grid of code page 437 cells
// with a small console-style API.  Everything on screen is drawn through
// it; the terminal backend only copies it out, and tests read it back.
#pragma once
#include <cstdint>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

struct Cell {
    uint8_t ch;  // code page 437 byte; every value is a glyph
    uint8_t fg;  // text colour 0..15
    uint8_t bg;  // background 0..7
    bool operator==(const Cell&) const = default;
};

// Rows and columns are 1-based screen positions.
void text_window(int top, int left, int bottom, int right);
// Position inside the current window, 1-based.
void set_position(int row, int col);
void text_color(int colour);
void text_background(int colour);
// Fills the current window with blanks in the current colours.
void clear_window();
// Writes at the position: '\n' goes to column 1 of the next window row,
// text past the window's right edge continues on the next row, and moving
// below the last row scrolls the window up.  Every other byte is a glyph.
void write_text(const char* text);
void write_char(uint8_t ch);

Cell cell_at(int row, int col);

// Where the terminal's cursor stands, for screen readers that follow it:
// a screen position, set by whoever drew last before they present, kept
// for every present until it is set again.
struct CursorSpot {
    int row;
    int col;
    bool operator==(const CursorSpot&) const = default;
};
// Until set: the top left cell.
void set_cursor_spot(CursorSpot spot);
// The spot, kept on the screen.
CursorSpot cursor_spot();
// Counts changes, so a backend can skip copying an unchanged surface.
uint64_t surface_generation();
// Whole screen black, window = screen, colours 7 on 0, position (1, 1).
void surface_reset();
