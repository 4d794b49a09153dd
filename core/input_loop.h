// One pass of the input loop: a program step in RUN mode, the mouse, one key.
#pragma once

// 0 after an ordinary pass, -1 when the calculator is to quit.
int poll_input();
