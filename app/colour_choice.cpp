/*
 * Decides colours: --color or --no-color wins outright, and automatic means colours unless
 * NO_COLOR holds a non-empty value.
 */
#include "app/colour_choice.h"

bool colours_wanted(ColourChoice choice, const char* no_color)
{
    switch (choice) {
    case ColourChoice::on:
        return true;
    case ColourChoice::off:
        return false;
    case ColourChoice::automatic:
        break;
    }
    return no_color == nullptr || no_color[0] == '\0';
}
