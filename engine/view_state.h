// What the program shows beside the calculator: it shows, it does not
// calculate.  Undo, recording on the side and runs of keys leave it alone.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

struct ViewState {
    ButtonId selected_button;    // under the keyboard marker; SPACE presses it
    uint8_t stack_window_shown;  // the stack window is on screen
};

extern ViewState view_state;

// The marker back on ENTER, the stack window closed.
void reset_view_state();
