// Where the terminal's cursor stands: where the user's eyes, and a screen
// reader, should be after a repaint.
#pragma once
#include <cstdint>

#include "engine/calc_error.h"
#include "engine/calc_state.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/surface.h"

// The screens drawn over the face while they wait for their key.
enum class OverFace : uint8_t { nothing, help, program_listing, registers, backside, tape };

// What is shown beyond the machine and the view.
struct Foreground {
    OverFace screen;
    const ErrorMessage* error;  // on the bottom row, waiting for its key
    const char* notice;         // the notices on the bottom row; nullptr or "" for none
    bool marker_moving;         // the last key was an arrow
    bool number_as_typed;       // the last refresh showed the number as typed
};

// The one rule: a screen over the face, then the bottom row, then the
// marker on the move, then the stack window, then the display row.
CursorSpot cursor_place(const CalcState& state, const ProgramMemory& program, const ViewState& view,
                        const Foreground& shown);
