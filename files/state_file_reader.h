// The text of a state file, read into the calculator.
#pragma once
#include <cstddef>

#include "engine/machine.h"
#include "files/fault.h"

// Whether the text loaded cleanly.  It did when it holds every line the
// writer writes, its list of 99 rows closed by END STATE FILE (empty lines
// and what follows END STATE FILE do not matter), and every line that
// carries a number (X to LastX, the ten registers, the two program-pointer
// lines) has one on that line that reads, be it only by its longest
// leading decimal part ("1.5e3junk", "7,25") or as INF, -INF or NAN.
// A file the writer wrote is always clean.
//
// A text that did not is refused with the first fault in file order: "a
// value does not read", "cut short"
// (the text ends, even inside a word or the closing line, or closes its
// list early) or "no END STATE FILE line" (something else stands after row
// 99).
//
// Takes what text[0 .. size) holds: a damaged text gives what can be read
// from it, and whatever cannot be read keeps its value, except that rows
// of the program the text does not reach become filler rows.  False for a
// text that did not load cleanly, and *fault says why.
bool read_state_text(const char* text, size_t size, Machine* into, Fault* fault);
