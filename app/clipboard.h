// Paste and copy: numbers between X and the terminal's clipboard.
#pragma once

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
