// Where the face's 80x25 picture stands on a surface of a given size, and
// what a terminal too small or too large for the surface shows instead.
// The face's row 1 is blank on every screen, so a terminal one row short
// shows rows 2 to 25 and loses nothing.
#pragma once
#include <string>

#include "platform/surface.h"

// Whether a terminal of this size shows the surface, which is then its size.
bool surface_fits_terminal(int cols, int rows);

// Centred on a surface of FACE_ROWS rows or more; on one of FEWEST_ROWS
// its row 1 stands above the surface's.
Region place_face(int cols, int rows);

// The one line shown instead of the surface, in the longest form that
// fits width columns: the terminal is too small (cols x rows), or, when
// too_large, larger than the program can use.
std::string size_notice(int cols, int rows, bool too_large, int width);
