// What goes on the tape, and when.  Every press that acts is a line; a
// program run, from the press that starts it to its stop, is one line
// (R/S, with X at the stop); so is SST.  A number pasted or recalled from
// the tape into X is a line too.  Presses in PRGM mode only record
// program rows, and X is not shown there: they, the P/R presses into and
// out of it and a row's deletion stay off the tape.  Undo and redo put
// back the calculator, not the tape.
#pragma once

#include "engine/calc_state.h"
#include "engine/tape.h"

// One press has ended (a press of an outcome, not a row's field).
void tape_note_press(ButtonId button, bool second);
// X has become a number from outside the keys.
void tape_note_number(TapeSource source);
// Once a pass of the input loop: a run that has stopped gets its X, and
// the mode is kept as the one the next press starts from.
void tape_settle();
// The tape to show; an unfinished run's line with X as it stands.
const Tape& tape_to_show();

// What the tape holds and what its next line depends on.  A test starts
// from a fresh one: tape_recording = TapeRecording{}.
struct TapeRecording {
    Tape tape{};
    bool run_open = false;             // the newest line is a run not yet stopped
    CalcMode mode_before = MODE_EXEC;  // the mode the next press starts from
};
extern TapeRecording tape_recording;
