/*
 * Presses a button's named function, pressing 2ndF first when a second function is wanted and 2ndF
 * is not already set.
 */
#include "engine/key_word.h"

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/dispatch.h"
#include "engine/outcome_building.h"

PressOutcome press_key_word(KeyWord word)
{
    PressOutcome out;
    OutcomeOpened opened(&out);
    if (word.second && !calc.shift) dispatch_button(BUTTON_2NDF);
    dispatch_button(word.button);
    return out;
}
