// Drives the whole engine through the test platform: keys and clicks go in
// through the input loop exactly as a user's would.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Fresh calculator, test platform, empty program, blank surface.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Presses a space-separated sequence: single characters are keys of the
// keyboard ("2", "+", "S", "\u00FC"); ENTER, BS, ESC, SPACE, UP, DOWN, LEFT, RIGHT
// and CTRL-R name keys; any other token is a button's primary name or ASCII name
// (SIN, CLx, R/S, sqrt, Rdown; also div, x<->y and S+) and is clicked on
// its key cap; "f" before it gives 2ndF.  A second function's name or
// ASCII name (MEM, HELP, INT) is clicked on its label.
// Runs the input loop until every key is used, no program runs and no
// wait is open.
void press(const std::string& sequence);

// token, then a blank, times times: press(repeated("SST", 3)).
std::string repeated(const char* token, int times);
// The text of a program row as the display, listing and state file show it.
std::string row_text(int row);

// Queues a key sequence without running the loop.
void queue_sequence(const std::string& sequence);
// Runs the loop until the queue is empty, no program runs and no wait is
// open (bounded).
void run_loop();
