// Undo and redo: the calculator as it was before each button press, row
// deletion or paste, newest last, and what undo took back.  Neither is a
// button: they are neither recorded in a program nor logged.
#pragma once

// How many steps back undo reaches, and forward redo.
constexpr int UNDO_DEPTH = 128;

// Keeps the whole machine (stack, LastX, registers, modes, entry and
// pending flags, program and pointer) as the step about to happen would
// undo it.  A new step leaves nothing to redo.
void remember_for_undo();
// Puts back the machine from before the last step; false when there is
// none.  The view (the keyboard marker, the stack window) and the random
// generator stay as they are.
bool undo_last_step();
// Puts back the machine the last undo took away; false when there is none.
bool redo_undone_step();
void forget_undo_history();
