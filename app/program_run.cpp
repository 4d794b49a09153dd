#include "app/program_run.h"

#include "app/undo.h"
#include "engine/dispatch.h"
#include "engine/engine_host.h"
#include "engine/execution.h"
#include "engine/machine.h"
#include "platform/platform.h"

namespace {

constexpr int PASSES_PER_OUTSIDE_LOOK = 1024;

// As R/S would in a run.
void stop_as_rs()
{
    calc.calc_mode = MODE_EXEC;
    calc.pause_active = 0;
    request_refresh();
}

// The run is over where the policy ends it; nothing is redrawn: the
// front end says why.
void leave_run() { calc.calc_mode = MODE_EXEC; }

void look_at_pause(const RunPolicy& policy)
{
    if (!policy.pauses_wait) {
        calc.pause_active = 0;
        return;
    }
    if (policy.pausing) policy.pausing();
    end_pause_if_over(platform->clock_seconds());
}

bool past_deadline(const ProgramRun& run, bool look_outside)
{
    return run.deadline_ms > 0 && look_outside && platform->monotonic_ms() >= run.deadline_ms;
}

// Every front end's press passes here, and what follows it is done here once.
template <typename Press>
void drive(const PressPolicy& policy, Press press)
{
    bool step = policy.undo_steps && calc.calc_mode != MODE_RUN;
    if (step) begin_step();
    press();
    if (step) end_step();
}

}  // namespace

void drive_press(ButtonId button, ShiftChange shift, const PressPolicy& policy)
{
    drive(policy, [=] { press_button(button, shift); });
}

void drive_key_word(KeyWord word, const PressPolicy& policy)
{
    drive(policy, [=] { press_key_word(word); });
}

ProgramRun begin_program_runs(const RunPolicy& policy)
{
    ProgramRun run{policy};
    if (policy.timeout_ms > 0) run.deadline_ms = platform->monotonic_ms() + policy.timeout_ms;
    return run;
}

RunStep advance_program(ProgramRun* run)
{
    if (calc.calc_mode != MODE_RUN) return RunStep::ended;
    const RunPolicy& policy = run->policy;
    bool look_outside = ++run->passes % PASSES_PER_OUTSIDE_LOOK == 0;
    if (policy.stop_requested && policy.stop_requested(look_outside)) {
        stop_as_rs();
        return RunStep::interrupted;
    }
    if (calc.pause_active) {
        look_at_pause(policy);
        return RunStep::pausing;
    }
    int row = calc.cur_row == 0 ? 1 : calc.cur_row;
    continue_run();
    if (policy.first_error && *policy.first_error) {
        run->error_row = row;
        leave_run();
        return RunStep::error;
    }
    if (past_deadline(*run, look_outside)) {
        leave_run();
        return RunStep::timed_out;
    }
    return calc.calc_mode == MODE_RUN ? RunStep::row_done : RunStep::ended;
}

RunStep run_program_to_stop(ProgramRun* run)
{
    run->passes = 0;
    RunStep step = RunStep::row_done;
    while (step == RunStep::row_done || step == RunStep::pausing) step = advance_program(run);
    return step;
}
