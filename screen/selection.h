// The keyboard selection marker beside the key caps.
#pragma once

enum SelectionMove { SELECT_STAY = 0, SELECT_UP = 1, SELECT_DOWN = 2, SELECT_LEFT = 3, SELECT_RIGHT = 4 };

// Moves `selected_button` one place (wrapping at the edges) and redraws the
// marker; SELECT_STAY only redraws it.
void move_selection(int direction);
