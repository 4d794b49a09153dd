// One pass of the input loop: a program step in RUN mode, the mouse, one key.
#pragma once

#include "app/program_run.h"

// What the face does with every press and program row: a press is a step
// of undo, everything is logged and shown.  Tests watch the presses
// through it.
extern PressPolicy face_presses;

// 0 after an ordinary pass, -1 when the calculator is to quit.
int poll_input();

// Forgets the loop's memory of the mouse and the last repaint (tests).
void reset_input_loop();
