// Undo and redo: the calculator as it was before each button press, row
// deletion or paste, newest last, and what undo took back.  Neither is a
// button: they are neither recorded in a program nor logged.
#pragma once

#include "engine/calc_state.h"
#include "engine/machine.h"

// How many steps back undo reaches, and forward redo.
constexpr int UNDO_DEPTH = 128;

// Keeps the whole machine (stack, LastX, registers, modes, entry and
// pending flags, program and pointer), and the display as it shows it,
// as the step about to happen would undo it.  A new step leaves nothing
// to redo.
void remember_for_undo();
// The same around a button press, which is a step only if it changed the
// machine: one that changes nothing (MEM, ON, HELP) leaves undo and redo
// as they were.  2ndF and the press it waits for are one step: F W is MEM.
void begin_step();
void end_step();
// Puts back the machine from before the last step; false when there is
// none.  The view (the keyboard marker, the stack window) and the random
// generator stay as they are.
bool undo_last_step();
// Puts back the machine the last undo took away; false when there is none.
bool redo_undone_step();
// The display as it was while the machine the last undo or redo put back
// was live (the face shows it again): its number as then shown, typed
// or with the exponent STO or RCL finished since.
const CalcState& display_put_back();

// The machine, and the display as it showed it: after STO following EEX
// the display still shows the exponent the machine has finished.
struct UndoStep {
    Machine machine;
    CalcState shown;
};

// A ring of steps: once full, the oldest is forgotten.
struct UndoHistory {
    UndoStep steps[UNDO_DEPTH];
    int newest = -1;  // index of the newest step
    int count = 0;
};

// What undo and redo remember.  A test starts from a fresh one:
// undo_memory = UndoMemory{}.
struct UndoMemory {
    UndoHistory undo_history;
    UndoHistory redo_history;  // emptied by every new step
    CalcState display_back{};  // the display of the step last put back
    // The machine before the press (and the 2ndF before it) under way:
    // it becomes a step once the press is over, if the press changed it.
    UndoStep pending_step{};
    bool step_open = false;
};
extern UndoMemory undo_memory;
