#include "engine/key_word.h"

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/dispatch.h"

void press_key_word(KeyWord word)
{
    if (word.second && !calc.shift) dispatch_button(BUTTON_2NDF);
    dispatch_button(word.button);
}
