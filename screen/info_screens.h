// The views beside the face: the stack window that lives on the display
// panel, and four screens drawn over the face until the user closes them.
#pragma once

#include "engine/calc_state.h"

void show_stack_window(const CalcState& state);
void hide_stack_window();

void show_help_screen();
void show_registers_screen(const CalcState& state);
void show_program_listing(const CalcState& state);
void show_backside();
