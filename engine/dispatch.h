// The one place where a button press takes effect.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

// button: a ButtonId 0..40 (0 does nothing but is still handed to the log).
void dispatch_button(ButtonId button);
// A key or a click: sets or clears 2ndF as it says, then presses.  One
// that changes 2ndF and presses nothing has the status strip redrawn.
void press_button(ButtonId button, ShiftChange shift);
