/*
 * Builds a button's spoken name from its catalogue row, primary then second.
 */
#include "engine/spoken_button.h"

std::string spoken_button(ButtonId button)
{
    const ButtonRow& row = button_catalogue[button];
    return std::string(row.primary.spoken) + "; second: " + row.second.spoken;
}
