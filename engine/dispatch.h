// The one place where a button press takes effect.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/press_outcome.h"

// button: a ButtonId 0..40 (0 does nothing but is still handed to the log).
// Inside a press under way (a row's field) it adds to that press's
// outcome and answers with an empty one.
PressOutcome dispatch_button(ButtonId button);
// A key or a click: sets or clears 2ndF as it says, then presses.  One
// that changes 2ndF and presses nothing has the status strip redrawn.
PressOutcome press_button(ButtonId button, ShiftChange shift);
