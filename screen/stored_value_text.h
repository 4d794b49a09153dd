// How the stack window and the registers screen write a value: fixed
// with leading zeros to 21 characters and ten decimals from 1e-12 to 1e12,
// the E form (with the caller's precision) for zero, tiny, huge and NaN.
#pragma once
#include <cstddef>

void format_stored_value(char* out, size_t size, double v, int e_precision);
