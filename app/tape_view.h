// V: the tape over the face.  Up and Down choose a line, Page Up and
// Page Down a screen of lines; Enter recalls the chosen line's X as a
// paste of it would; any other key, ESC too, closes it.
#pragma once

void show_tape();
