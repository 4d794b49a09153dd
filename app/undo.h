// Undo: the calculator as it was before each button press, row deletion
// or paste, newest last.  Undo is not a button: it is neither recorded in
// a program nor logged.
#pragma once

// How many steps back undo reaches.
constexpr int UNDO_DEPTH = 128;

// Keeps the whole machine (stack, LastX, registers, modes, entry and
// pending flags, program and pointer) as the step about to happen would
// undo it.
void remember_for_undo();
// Puts back the machine from before the last step; false when there is
// none.  The view (the keyboard marker, the stack window) and the random
// generator stay as they are.
bool undo_last_step();
void forget_undo_history();
