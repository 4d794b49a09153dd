// The display panel: X (or the number being typed, or the program row),
// the status strip below it, and the error line at the bottom.
#pragma once

constexpr int DISPLAY_TEXT_SIZE = 26;  // 25 characters and the terminator

void refresh_display();
void draw_status_line();
// Shows message centred on row 25 in text_colour, waits for a key, clears the row.
void show_error_message(int text_colour, const char* message);

// The number text refresh_display writes at row 4, column 18 for the
// current state (entry form or display format); never longer than 25.
void format_display_text(char out[DISPLAY_TEXT_SIZE]);

// PREFX: the ten significant digits of v, rounded, without sign, point or
// exponent ("6666666667" for 2/3).
void format_mantissa_digits(double v, char out[DISPLAY_TEXT_SIZE]);
