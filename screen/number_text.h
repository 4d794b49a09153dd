// The number texts of the display: FIX, SCI and ENG forms, the number
// being typed, and the bare mantissa digits.
#pragma once

#include "engine/calc_state.h"

constexpr int DISPLAY_TEXT_SIZE = 26;  // 25 characters and the terminator

// The number text refresh_display writes at row 4, column 18 for the
// state (entry form or display format); never longer than 25.
void format_display_text(const CalcState& state, char out[DISPLAY_TEXT_SIZE]);
// How many times format_display_text has formatted a number since start:
// the work a press costs, which tests count.
long display_texts_formatted();

// PREFX: the ten significant digits of v, rounded, without sign, point or
// exponent ("6666666667" for 2/3).
void format_mantissa_digits(double v, char out[DISPLAY_TEXT_SIZE]);
