// What the engine asks of the program around it.  A press runs to its end
// without waiting; where the calculator must show something or stop for
// the user in the middle of a press or a program row, it calls the host,
// which draws, waits and logs, and returns when the calculator may go on.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/calc_error.h"
#include "engine/calc_state.h"

// The information screens a button opens.
enum InfoScreen : uint8_t { INFO_HELP, INFO_PROGRAM_LISTING };

struct EngineHost {
    // Shows the state's X (or the program row) and the status strip;
    // honours its one-shot display requests (show_as_typed, show_mantissa).
    void (*refresh)(const CalcState& state);
    // Redraws the status strip alone.
    void (*status)();
    // Shows the message and returns once the user has answered it.
    void (*error)(CalcError error);
    // Shows the screen and returns once the user has closed it.
    void (*open_screen)(InfoScreen screen);
    // One press has ended: the button and whether it meant its second
    // function; the stack is as the press left it.
    void (*pressed)(ButtonId button, bool second);
    // Wall-clock time in whole seconds, for PSE.
    uint32_t (*clock_seconds)();
};

// Never null: until a host is installed, a quiet one that shows nothing.
extern const EngineHost* engine_host;
// nullptr puts the quiet host back.
void set_engine_host(const EngineHost* host);

// The host's refresh of the live calculator, after which the one-shot
// display requests are spent.
void request_refresh();
// The calculator as the last refresh showed it, its as-typed request as
// it was then.  The display can show otherwise than the live machine
// would: STO after EEX finishes the exponent and refreshes nothing.  A
// copy of the machine that is to look as it did when put back needs this.
// The quiet host shows nothing, so its refreshes leave it; before any
// refresh it is the live calculator.
const CalcState& last_refreshed();
bool refresh_showed_typing();
// Refreshes showing `shown` instead of the live calculator (the strip
// still shows the live one's 2ndF and pending keys), takes it as the last
// refresh and spends the live one's requests: undo puts back a display
// that the machine it puts back would not show by itself.
void refresh_as(const CalcState& shown);
// Nothing has been shown yet (a new display).
void forget_last_refresh();
