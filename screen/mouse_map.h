// Turns a clicked text cell into the button under it.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

struct ClickTarget {
    ButtonId button;    // BUTTON_NONE beside the buttons
    ShiftChange shift;  // what the click does to 2ndF before it presses
};

// A click on a label strip row sets 2ndF (even beside the buttons), and
// the lower half of the tall ENTER cap clears it.
ClickTarget mouse_to_button(int col, int row);
