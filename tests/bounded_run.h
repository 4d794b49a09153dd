// Runs the stored program as the input loop does, within a bound of
// steps, counting how many presses each press or step holds: for the
// tests and the state-file fuzzer, which feed it programs no keyboard
// can record.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/dispatch.h"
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

inline void count(BoundedRun* out, const PressOutcome& outcome)
{
    out->too_deep |= outcome.press_count > MAX_PRESSES;
    out->pointer_left_memory |= calc.cur_row < 0 || calc.cur_row >= PROGRAM_ROWS;
}

}  // namespace bounded_run_detail

// `start` pressed as a key presses it (2ndF set or cleared as `shift`
// says), then at most `max_steps` steps while the run lasts.  A PSE is not
// waited out; what the presses ask to show is dropped.
inline BoundedRun run_bounded(ButtonId start, ShiftChange shift, int max_steps)
{
    using namespace bounded_run_detail;
    BoundedRun out;
    count(&out, press_button(start, shift));
    for (int step = 0; step < max_steps && calc.calc_mode == MODE_RUN; ++step) {
        calc.pause_active = 0;
        count(&out, continue_run());
    }
    out.still_running = calc.calc_mode == MODE_RUN;
    return out;
}
