// One reset of every global the calculator keeps, shared by the test
// fixtures, the fuzzers and the benchmark: the machine (calculator and
// program), the view, the random generator, the input loop's memory and
// notices, the surface, the test platform, the engine's host, the
// file-system table, what the state file's session decided and the name
// of the directory --dir entered.
#pragma once

// starve_handler: what a wait for a key the queue does not hold does
// (nullptr: the test platform's default, which aborts).
void reset_all_state(void (*starve_handler)() = nullptr);
