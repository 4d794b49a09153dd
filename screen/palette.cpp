#include "screen/palette.h"

#include "platform/surface.h"

// 0 black, 1 blue, 2 green, 3 cyan, 5 magenta, 6 brown, 7 light grey,
// 14 yellow, 15 bright white.
const RoleColours palette[ROLE_COUNT] = {
    /* ROLE_SCREEN       */ {7, 0},
    /* ROLE_STRIP        */ {6, 0},
    /* ROLE_PANEL        */ {0, 7},
    /* ROLE_DISPLAY      */ {0, 3},
    /* ROLE_CAP          */ {0, 7},
    /* ROLE_SHIFT_CAP    */ {0, 6},
    /* ROLE_MARKER       */ {15, 0},
    /* ROLE_ERROR        */ {6, 0},
    /* ROLE_WARNING      */ {14, 0},
    /* ROLE_STACK_WINDOW */ {0, 7},
    /* ROLE_HELP         */ {15, 5},
    /* ROLE_REGISTERS    */ {7, 2},
    /* ROLE_LISTING      */ {7, 1},
};

void use_role(ColourRole role)
{
    text_color(palette[role].text);
    text_background(palette[role].background);
}
