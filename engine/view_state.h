// What the program shows beside the calculator: it shows, it does not
// calculate.  Undo, recording on the side and runs of keys leave it alone.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

struct ViewState {
    ButtonId selected_button = BUTTON_ENTER;  // under the keyboard marker; SPACE presses it
    uint8_t stack_window_shown = 0;           // the stack window is on screen
};

// The live view; a test starts afresh with view_state = ViewState{}.
extern ViewState view_state;
