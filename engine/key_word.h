// A function of a button as a word names it: the button, and whether it
// is the button's second function.
#pragma once
#include "engine/buttons.h"
#include "engine/press_outcome.h"

struct KeyWord {
    ButtonId button;
    bool second;     // the second function: 2ndF first
};

// Presses the function's button as a key or a click would: a second
// function sets 2ndF first, unless it is set already.  Both presses are
// one outcome.
PressOutcome press_key_word(KeyWord word);
