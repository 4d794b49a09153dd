// The views beside the face: the stack window that lives on the display
// panel, and four screens drawn over the face until the user closes them.
#pragma once

#include "engine/calc_state.h"
#include "engine/program_memory.h"
#include "platform/surface.h"

void show_stack_window(const CalcState& state);
void hide_stack_window();

void show_help_screen();
void show_registers_screen(const CalcState& state);
void show_program_listing(const CalcState& state, const ProgramMemory& program);
void show_backside();

// Where each view's first line of text begins: its first non-blank cell.
CursorSpot stack_window_first_text();
CursorSpot help_first_text();
CursorSpot registers_first_text();
CursorSpot program_listing_first_text();
CursorSpot backside_first_text();
