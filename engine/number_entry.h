// Building a number in X digit by digit, the decimal point, EEX and CHS.
#pragma once
#include <cstdint>

#include "engine/calc_state.h"

void enter_mantissa_digit(double d);
void enter_exponent_digit(int16_t d);
// Applies the typed exponent to X and leaves exponent entry.
void finish_exponent_entry();
void enter_decimal_point();   // "."
void start_exponent_entry();  // EEX
void change_sign();           // CHS
// X as it stands is a finished result, as after an operation: the next
// digit lifts the stack and starts a new number.
void take_x_as_result(CalcState& state);

// A whole number from outside the keys (a paste, a script): it ends what
// was being typed and every pending key (STO, RCL, GTO, FIX/SCI/ENG,
// 2ndF), replaces X after ENTER or CLx and otherwise lifts the stack, and
// then counts as a finished result, like the result of an operation.
void enter_whole_number(double value);
