// How the engine builds a press's outcome.  The outermost press (a key, a
// click, a row run by the driver) opens it; the presses nested in it (a
// row's fields, SST's row, a key word's 2ndF) add to it.
#pragma once

#include "engine/press_outcome.h"

// Makes `out` the outcome under way for its lifetime, unless one already
// is: then `out` stays empty and everything goes to that one.
class OutcomeOpened {
public:
    explicit OutcomeOpened(PressOutcome* out);
    ~OutcomeOpened();
    OutcomeOpened(const OutcomeOpened&) = delete;
    OutcomeOpened& operator=(const OutcomeOpened&) = delete;

private:
    PressOutcome* outer_;
};

// The display is to show the calculator as it now stands; its one-shot
// requests are spent by it.
void note_refresh();
// The strip alone is to be drawn.
void note_status();
// The message the user must answer before the press goes on.
void raise_error(CalcError error);
// The screen the user must close before the press goes on.
void open_info_screen(InfoScreen screen);
// A press has ended; in_row: it was a field of a row being run.
void note_press(ButtonId button, bool second, bool in_row);
// PSE began a pause.
void note_pause_begun();
