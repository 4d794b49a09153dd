// Undo: the calculator as it was before each button press, row deletion
// or paste, newest last.  Undo is not a button: it is neither recorded in
// a program nor logged.
#pragma once

// How many steps back undo reaches.
constexpr int UNDO_DEPTH = 128;

// Keeps the whole state (stack, LastX, registers, modes, entry and pending
// flags, program and pointer) as the step about to happen would undo it.
void remember_for_undo();
// Puts back the state from before the last step; false when there is none.
// The keyboard marker and the stack window stay as they are: they show,
// they do not calculate.
bool undo_last_step();
void forget_undo_history();
