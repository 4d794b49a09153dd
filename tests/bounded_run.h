// Runs the stored program as the input loop does, within a bound of
// steps, counting how many presses each press or step holds: for the
// tests and the state-file fuzzer, which feed it programs no keyboard
// can record.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/dispatch.h"
#include "engine/engine_host.h"
#include "engine/execution.h"
#include "engine/machine.h"
#include "engine/program_memory.h"

struct BoundedRun {
    bool too_deep = false;  // a press or step held more than MAX_PRESSES presses
    bool pointer_left_memory = false;
    bool still_running = false;  // after the last step allowed
};

namespace bounded_run_detail {

// A press and the three fields of the row it may step.
constexpr int MAX_PRESSES = 4;

inline int presses = 0;
inline bool too_deep = false;

// Past the bound every row is blanked, so that steps nested in steps
// unwind and the caller sees a failure, not a stack overflow.
inline void count_press(ButtonId, bool)
{
    if (++presses <= MAX_PRESSES) return;
    too_deep = true;
    for (int row = 0; row < PROGRAM_ROWS; ++row)
        for (int field = 0; field < 3; ++field) set_program_field(row, field, "  ");
}

inline void no_refresh(const CalcState&) {}
inline void no_status() {}
inline void no_error(CalcError) {}
inline void no_screen(InfoScreen) {}
inline uint32_t clock_zero() { return 0; }

inline const EngineHost counting_host = {
    .refresh = no_refresh,
    .status = no_status,
    .error = no_error,
    .open_screen = no_screen,
    .pressed = count_press,
    .clock_seconds = clock_zero,
};

template <typename Act>
void counted(BoundedRun* out, Act act)
{
    presses = 0;
    too_deep = false;
    act();
    out->too_deep |= too_deep;
    out->pointer_left_memory |= calc.cur_row < 0 || calc.cur_row >= PROGRAM_ROWS;
}

}  // namespace bounded_run_detail

// `start` pressed as a key presses it (2ndF set or cleared as `shift`
// says), then at most `max_steps` steps while the run lasts.  A PSE is not
// waited out.  The quiet host is back afterwards.
inline BoundedRun run_bounded(ButtonId start, ShiftChange shift, int max_steps)
{
    using namespace bounded_run_detail;
    set_engine_host(&counting_host);
    BoundedRun out;
    counted(&out, [=] { press_button(start, shift); });
    for (int step = 0; step < max_steps && calc.calc_mode == MODE_RUN; ++step) {
        calc.pause_active = 0;
        counted(&out, continue_run);
    }
    out.still_running = calc.calc_mode == MODE_RUN;
    set_engine_host(nullptr);
    return out;
}
