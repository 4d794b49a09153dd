// The tape: the presses of the session as the user saw them, newest
// last, each with X as the display showed it after the press.  It keeps
// its own copy: the calculator beside it (undo, redo, a loaded state)
// never changes it.
#pragma once
#include <cstdint>

#include "engine/buttons.h"

// The most lines kept; past it the oldest goes.
constexpr int TAPE_CAPACITY = 1000;
// The display's number text, with the exponent field while one is typed.
constexpr int TAPE_SHOWN_SIZE = 32;

// How X came about: a press, or a number from outside the keys.
enum class TapeSource : uint8_t { press, paste, recall };

struct TapeLine {
    TapeSource source;
    ButtonId button;  // for a press
    bool second;      // the press meant the second function
    double x;         // exact, for recalling
    char shown[TAPE_SHOWN_SIZE];
};

struct Tape {
    TapeLine lines[TAPE_CAPACITY];  // a ring
    int first;                      // the oldest line kept
    int count;
};

void tape_append(Tape& tape, const TapeLine& line);
// Line i, counted from the oldest kept (0) to the newest (count - 1).
const TapeLine& tape_line(const Tape& tape, int i);
TapeLine& newest_tape_line(Tape& tape);
void tape_clear(Tape& tape);
