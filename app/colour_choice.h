// Whether the face may use the terminal's colours: --color and --no-color
// first, then NO_COLOR (https://no-color.org: set and not empty means none).
#pragma once
#include "app/command_line.h"

// no_color is NO_COLOR's value, or null where it is unset.  A yes cannot
// give colours to a terminal without them.
bool colours_wanted(ColourChoice choice, const char* no_color);
