// The display panel as text, for front ends that print instead of draw:
// the number row and the status strip's indicators, from the functions
// the panel itself is drawn with.
#pragma once
#include <array>
#include <string>

#include "engine/calc_state.h"

// The status strip's five indicators in their order: 2ndF, STO/RCL, angle,
// format, mode; each as wide as the strip writes it.
using StatusIndicators = std::array<const char*, 5>;
StatusIndicators status_indicators(const CalcState& state);

// The indicators that read otherwise than at a fresh start, blanks
// trimmed and one blank between them: "f RAD", "" at start.
std::string changed_indicators(const CalcState& state);

// The exponent field while one is typed, "E-005", and its place on the
// number row, counted from the number's first column.
std::string exponent_field(const CalcState& state);
constexpr int EXPONENT_OFFSET = 17;

// The number row as the panel shows it, blanks around it trimmed: the
// number text, and while an exponent is typed its field further right.
std::string display_number_text(const CalcState& state);
