// One reset of every global the calculator keeps, shared by the test
// fixtures, the fuzzers and the benchmark: the calculator, the program,
// the random generator, the input loop's memory, the surface, the test
// platform and the engine's host.
#pragma once

// starve_handler: what a wait for a key the queue does not hold does
// (nullptr: the test platform's default, which aborts).
void reset_all_state(void (*starve_handler)() = nullptr);
