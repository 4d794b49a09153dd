// Colour roles: every screen draws with a role, and this one table says
// which colours of the 16-colour text palette each role has.
#pragma once
#include <cstdint>

enum ColourRole : uint8_t {
    ROLE_SCREEN,        // blank screen, the face's frame, the back side
    ROLE_STRIP,         // second-function labels and the CLEAR bracket
    ROLE_PANEL,         // the grey panel around the display
    ROLE_DISPLAY,       // the number and the status strip
    ROLE_CAP,           // key caps
    ROLE_SHIFT_CAP,     // the 2ndF key cap
    ROLE_MARKER,        // the keyboard selection marker
    ROLE_ERROR,         // an operation's error message
    ROLE_WARNING,       // number entry's "Too many digits"
    ROLE_STACK_WINDOW,
    ROLE_HELP,
    ROLE_REGISTERS,
    ROLE_LISTING,
    ROLE_COUNT,
};

struct RoleColours {
    uint8_t text;        // 0..15
    uint8_t background;  // 0..7
};

extern const RoleColours palette[ROLE_COUNT];

// Sets the surface's text and background colour to the role's.
void use_role(ColourRole role);
