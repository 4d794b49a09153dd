// V: the tape over the face.  Up and Down choose a line, Page Up and
// Page Down a screen of lines; Enter recalls the chosen line's X as a
// paste of it would; any other key, ESC too, closes it.
#pragma once

#include "platform/platform.h"

// Draws the tape over the face, the newest line chosen.
void open_tape();
// A key while it is open: true when it moved the chosen line (the tape
// stays open); any other key is the one close_tape is given.
bool move_within_tape(Key key);
// Gives the face back; Enter recalls the chosen line's X.
void close_tape(Key key);
