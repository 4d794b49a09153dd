// Building a number in X digit by digit, the decimal point, EEX and CHS.
#pragma once
#include <cstdint>

void enter_mantissa_digit(double d);
void enter_exponent_digit(int16_t d);
// Applies the typed exponent to X and leaves exponent entry.
void finish_exponent_entry();
void enter_decimal_point();   // "."
void start_exponent_entry();  // EEX
void change_sign();           // CHS
