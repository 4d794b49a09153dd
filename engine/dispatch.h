// The one place where a button press takes effect.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

// button: a ButtonId 0..40 (0 does nothing but is still handed to the log).
void dispatch_button(ButtonId button);
// A key or a click: sets or clears 2ndF as it says, then presses.
void press_button(ButtonId button, ShiftChange shift);
