// The calculator and its program as one value.  Undo keeps copies of it,
// a listing is checked by recording on a scratch one, and a run of keys
// without a state file starts from a fresh one; a copy put back is the
// whole calculator as it was.  What is shown beside it (view_state.h) and
// the random generator are not part of it.
#pragma once

#include "engine/calc_state.h"
#include "engine/program_memory.h"

struct Machine {
    CalcState calc;
    ProgramMemory program;

    bool operator==(const Machine&) const = default;
};

// The live calculator.
extern Machine machine;

// Its parts by the names the whole program uses.  Constant references to
// a global: the compiler reaches the parts as directly as the global.
inline constexpr CalcState& calc = machine.calc;
inline constexpr ProgramRows& program_rows = machine.program.rows;

// The calculator as it starts, with an empty program.
void reset_machine();
// An empty program, the pointer and the last row on row 0.
void clear_program_of(Machine& m);
