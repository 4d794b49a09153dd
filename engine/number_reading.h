// A number written as text, as a paste brings it: blanks, an optional
// sign, digits with at most one point, an optional exponent (e or E, its
// own optional sign, digits), blanks.  Nothing else passes: no thousands
// separators, no decimal comma, no inf or nan, no hexadecimal.  The
// locale plays no part.
#pragma once
#include <cstdint>
#include <string_view>

enum class NumberReading : uint8_t { number, not_a_number, out_of_range };

// The double nearest the text, in *value when it is a number that a
// double holds (a non-zero one that rounds to zero or beyond the largest
// is out of range); *value is untouched otherwise.
NumberReading read_number(std::string_view text, double* value);
