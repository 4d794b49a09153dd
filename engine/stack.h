// Moves of the four-level stack and the register operations.
#pragma once

void stack_lift();
void stack_drop();
void roll_down();
void swap_xy();
void clear_registers();
void store_register(int n);   // with the pending `sto_op`
void recall_register(int n);
// RAN#: the next value 0..32767 of the generator, and its restart.
int next_random();
void reset_random();
