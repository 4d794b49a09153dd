// Paste: a number from the terminal's clipboard into X.
#pragma once

// A paste key: its text, when it reads as a number, becomes X as a new
// number; anything else is refused on the error line and changes nothing.
// Only while keys act at once: never into a program or a run.
void paste_into_x();
