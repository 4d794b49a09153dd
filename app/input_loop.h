// One pass of the input loop: a program step in RUN mode, the mouse, one key.
#pragma once

#include <cstdint>

#include "app/program_run.h"

// What the face does with every press and program row: a press is a step
// of undo, everything is logged and shown.  Tests watch the presses
// through it.
extern PressPolicy face_presses;

// 0 after an ordinary pass, -1 when the calculator is to quit.
int poll_input();

// What the loop remembers from one pass to the next.  A test starts from
// a fresh one: input_loop = InputLoopMemory{}.
struct InputLoopMemory {
    // The left button was down at the last look: the loop reads it again
    // at once instead of sleeping, for the click's repeat.
    bool mouse_was_down = false;
    // While a program runs (monotonic ms): it repaints about 60 times a
    // second and hands its log lines to the file every 100 ms.
    uint64_t last_run_repaint = 0;
    uint64_t last_run_flush = 0;
    unsigned stepping_passes = 0;  // a run reads the clock once in so many passes
    // The face runs one pass of a program per pass of its loop and waits
    // out a pause between them; an error is shown, and once answered the
    // run goes on.
    ProgramRun face_run = begin_program_runs(RunPolicy{.rows = &face_presses});
};
extern InputLoopMemory input_loop;
