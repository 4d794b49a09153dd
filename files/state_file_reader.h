// The text of a state file, read into the calculator.
#pragma once
#include <cstddef>

// Takes what text[0 .. size) holds: a damaged text gives what can be read
// from it, and whatever cannot be read keeps its value, except that rows
// of the program the text does not reach become filler rows.
void read_state_text(const char* text, size_t size);
