// Moves of the four-level stack and the register operations.
#pragma once

#include <cstdint>

void stack_lift();
void stack_drop();
void roll_down();
void swap_xy();
void clear_registers();
void store_register(int n);   // with the pending `sto_op`
void recall_register(int n);
// RAN#: the next value 0..32767 of the generator.
int next_random();
// The generator's state: 1 at start, never reseeded while the program
// runs (a test starts it afresh by setting it to 1).
extern uint32_t random_state;
