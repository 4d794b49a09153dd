// Turns a clicked text cell into the button under it.
#pragma once

// Returns the ButtonId at (col, row), or 0 for none.  A click on a label
// strip row sets 2ndF (even beside the buttons), and the lower half of the
// tall ENTER cap clears it.
int mouse_to_button(int col, int row);
