// The display panel: X (or the number being typed, or the program row),
// the status strip below it, and the error line at the bottom.
#pragma once

void refresh_display();
void draw_status_line();
// Shows message centred on row 25 in text_colour, waits for a key, clears the row.
void show_error_message(int text_colour, const char* message);
// Waits for one key; an extended key (0 and its scan code) counts as one.
void wait_for_any_key();
