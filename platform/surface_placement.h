// Where the 80x25 surface stands on a terminal of a given size, and what
// a terminal too small or too large for it shows instead.  Surface row 1
// is blank on every screen, so a terminal one row short shows rows 2 to 25
// and loses nothing.
#pragma once
#include <string>

#include "platform/surface.h"

constexpr int FEWEST_ROWS = SCREEN_ROWS - 1;

struct SurfacePlacement {
    int top;   // 0-based terminal row of surface row 1; -1 when row 1 is not shown
    int left;  // 0-based terminal column of surface column 1
    bool fits;
};

// Centred on a terminal of SCREEN_ROWS rows or more, top row dropped on
// one of FEWEST_ROWS; not shown on a smaller one.
SurfacePlacement place_surface(int cols, int rows);

// The one line shown instead of the surface, in the longest form that
// fits width columns: the terminal is too small (cols x rows), or, when
// too_large, larger than the program can use.
std::string size_notice(int cols, int rows, bool too_large, int width);
