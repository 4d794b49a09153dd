// Paste and copy: numbers between X and the terminal's clipboard, and in
// PRGM mode the program as a listing.
#pragma once

// A pasted number is never longer; a longer paste is refused as too long.
constexpr int NUMBER_PASTE_MAX_BYTES = 256;

// The paste key: a listing in PRGM mode, else a number into X.
void paste_key();
// Y: the listing in PRGM mode, else X.
void copy_key();

// A paste key: its text, when it reads as a number, becomes X as a new
// number; anything else is refused on the error line and changes nothing.
// Only while keys act at once: never into a program or a run.
void paste_into_x();
// A number recalled from the tape: into X exactly as a paste of it
// would go, refused in the same cases with the same message.
void recall_into_x(double value);
// Offers X to the terminal's clipboard as the shortest text that reads
// back as the same double, and says so on the notice row.
void copy_x();
