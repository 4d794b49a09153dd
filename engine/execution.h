// Running the stored program: one row per call.
#pragma once
#include <cstdint>

#include "engine/press_outcome.h"

PressOutcome run_program_step();
// Whether a row is being executed: its presses run inside the step.
bool step_executing();
// One pass of a run: the row at the pointer; a pointer back on row 0 ends
// the run.
PressOutcome continue_run();
// A PSE pause (pause_begun in a press's outcome) counts from now; it
// lasts until the clock's whole seconds have advanced by 2.
void start_pause_clock(uint32_t now_seconds);
void end_pause_if_over(uint32_t now_seconds);
// The whole seconds the clock must still advance before the pause is
// over: 0 once it is.
uint32_t pause_seconds_left(uint32_t now_seconds);
// GTO inside a run: jump to the target held in the current row's ZZ field.
void jump_to_row_target();
// x<=y and x=0 inside a run: pass over the next row, or end the run.
void skip_next_row();
// A field read as a KeyCode or GTO target ("  " is no number; " 7" is 7).
int field_number(const char* field);
