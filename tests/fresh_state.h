// One reset of every global the calculator keeps, shared by the test
// fixtures, the fuzzers and the benchmark: the machine (calculator and
// program), the view, the random generator, the input loop's memory and
// notices, the surface, the test platform, the face's views and waits, the
// file-system table, what the state file's session decided and the name
// of the directory --dir entered.
#pragma once

// starve_handler: what a wait for a key the queue does not hold does
// (nullptr: the test platform's default, which aborts).
void reset_all_state(void (*starve_handler)() = nullptr);

// Runs the input loop while one of the face's waits is open: until its key
// closes it, or the loop ends (the starve handler saw the wait).
void serve_open_wait();
