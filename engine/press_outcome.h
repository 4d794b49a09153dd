// What a press, or a program row, leaves for the front end that drove it.
// The engine never draws, waits or logs: it runs the press to its end and
// answers with this value, which the driver acts on.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/calc_error.h"
#include "engine/calc_state.h"

// The information screens a button opens.
enum InfoScreen : uint8_t { INFO_HELP, INFO_PROGRAM_LISTING };

// Something the user sees and answers in the middle of the press: a
// message, or a screen to close.  A row goes on with its next field
// afterwards, so what the display showed at that moment is kept with it.
struct Moment {
    bool is_error;
    CalcError error;
    InfoScreen screen;
    bool drawn;         // the press refreshed the display before it: `picture`
    CalcState picture;  // the display as it then stood
    CalcState state;    // the calculator then: the strip, the listing's pointer
};

// The stack as a press left it, for its line in the data log.
struct StackAfter {
    double x, y, z, t, last_x;
};

// A press the data log and the tape are told of, a program row's too.
struct LoggedPress {
    ButtonId button;
    bool second;  // it meant its second function
    bool in_row;  // one of a row's fields, not a key or click of its own
    StackAfter stack;
};

constexpr int MAX_MOMENTS = 4;  // a press and the three fields of the row it may step
constexpr int MAX_LOGGED = 4;

struct PressOutcome {
    // The display is to show `picture`: the calculator as its last refresh
    // took it, with the one-shot requests (as typed, PREFX's mantissa) as
    // they were asked.
    bool refreshed = false;
    CalcState picture;
    // The strip alone is to be drawn again: 2ndF, STO or the mode changed
    // where nothing else is refreshed.
    bool status = false;
    // PSE began a pause: the front end starts its clock.
    bool pause_begun = false;
    int moment_count = 0;
    Moment moments[MAX_MOMENTS];
    // How many presses there were; the first MAX_LOGGED are kept, which no
    // press exceeds (a nested step is refused).
    int press_count = 0;
    LoggedPress presses[MAX_LOGGED];
};

// How many of the outcome's presses it holds.
inline int presses_kept(const PressOutcome& outcome)
{
    return outcome.press_count < MAX_LOGGED ? outcome.press_count : MAX_LOGGED;
}
