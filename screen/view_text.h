// The information screens as lines of UTF-8 text, for front ends that
// print: the same content the screens draw, blanks at line ends trimmed.
#pragma once
#include <string>
#include <vector>

#include "engine/calc_state.h"

std::vector<std::string> help_text_lines();
std::vector<std::string> backside_text_lines();
// "T: value" to "X: value", as the stack window writes the values.
std::vector<std::string> stack_text_lines(const CalcState& state);
// "R0: value" to "R9: value", as the registers screen writes them.
std::vector<std::string> register_text_lines(const CalcState& state);
