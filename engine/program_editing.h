// Recording key sequences as program rows in PRGM mode, and editing them.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/calc_state.h"

void record_program_step(int16_t prefix1, int16_t prefix2, int16_t keycode);
// A digit after GTO in PRGM mode: the first makes a row GTO n, the second
// makes it GTO nn.
void record_gto_digit(int16_t digit);
void record_operator_key(ButtonId button, StoOp op);
void delete_program_row();
// SST and BST outside a run: move the pointer, wrapping at the program's ends.
void step_pointer_forward();
void step_pointer_back();
