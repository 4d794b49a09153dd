// The display panel: X (or the number being typed, or the program row),
// the status strip below it, and the error line at the bottom.
#pragma once

#include "engine/calc_error.h"
#include "engine/calc_state.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/surface.h"

// Draws the number (or the program row), the status strip and, when it
// is shown, the stack window.  Skips the drawing when the surface already
// shows exactly this.
void refresh_display(const CalcState& state, const ProgramMemory& program, const ViewState& view);
// PREFX: the bare mantissa digits of X in the number's place.
void draw_mantissa(const CalcState& state);
void draw_status_line(const CalcState& state);
// The message centred on row 25 with its prompt, in its kind's colour.
void draw_error_line(const ErrorMessage& message);
// The longest message that fits on the row beside its prompt.
constexpr int ERROR_TEXT_MAX = 51;
void clear_error_line(const ErrorMessage& message);
// A notice on row 25: no prompt, cut to the row's width.
void draw_notice_line(const char* text);
void clear_notice_line();

// Where the cursor finds these texts.  as_typed: the last refresh showed
// the number being typed as typed (its request is spent by now).
// Just after the last character on the display row: of the mantissa
// digits while they are shown, of the program row in PRGM mode, else of X
// (of the exponent field while one is typed).
CursorSpot display_row_end(const CalcState& state, const ProgramMemory& program, bool as_typed);
// The first character of the message, or of the notices, on the bottom row.
CursorSpot error_text_start(const ErrorMessage& message);
CursorSpot notice_text_start(const char* text);
