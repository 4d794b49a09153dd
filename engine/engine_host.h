// What the engine asks of the program around it.  A press runs to its end
// without waiting; where the calculator must show something or stop for
// the user in the middle of a press or a program row, it calls the host,
// which draws, waits and logs, and returns when the calculator may go on.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/calc_error.h"

// The information screens a button opens.
enum InfoScreen : uint8_t { INFO_HELP, INFO_PROGRAM_LISTING };

struct EngineHost {
    // Shows X (or the program row) and the status strip; honours the
    // one-shot display requests (show_as_typed, show_mantissa).
    void (*refresh)();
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

// The host's refresh, after which the one-shot display requests are spent.
void request_refresh();
// Whether the last refresh showed the number being typed as typed.  The
// request is spent by then; a copy of the machine that is to look as it
// did when put back needs it again.
bool refresh_showed_typing();
