// The button the keyboard marker stands on, and its moves.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

enum SelectionMove { SELECT_STAY = 0, SELECT_UP = 1, SELECT_DOWN = 2, SELECT_LEFT = 3, SELECT_RIGHT = 4 };

struct SelectionChange {
    ButtonId from;  // where the marker stood (a sound button even if the state was not)
    ButtonId to;
};

// Moves the view's `selected_button` one place, wrapping at the edges of
// the face.
SelectionChange move_selected_button(int direction);
