#include "app/program_run.h"

#include <optional>

#include "app/undo.h"
#include "engine/dispatch.h"
#include "engine/execution.h"
#include "engine/machine.h"
#include "files/data_log.h"
#include "platform/platform.h"

namespace {

constexpr int PASSES_PER_OUTSIDE_LOOK = 1024;

// The display's picture, which every front end's refresh takes.
struct DisplayPicture {
    CalcState state{};
    bool taken = false;  // false before any refresh, and on a new display: the live calculator is shown
};
DisplayPicture picture;

// Every outcome, a press's or a row's, is acted on here: the log, the
// pause's clock, the picture, then the front end's own showing.
void act_on(const PressOutcome& out, const PressPolicy& policy)
{
    if (policy.log)
        for (int i = 0; i < presses_kept(out); ++i) log_press(out.presses[i]);
    if (out.pause_begun) start_pause_clock(platform->clock_seconds());
    if (policy.moment)
        for (int i = 0; i < out.moment_count; ++i) policy.moment(out.moments[i]);
    if (out.refreshed) take_as_picture(out.picture);
    if (policy.answer) policy.answer(out);
}

// The live calculator as one refresh would show it, its one-shot
// requests as asked; they are spent by it.
CalcState refresh_live_calculator()
{
    CalcState shown = calc;
    calc.show_as_typed = 0;
    calc.show_mantissa = 0;
    return shown;
}

// The first error an outcome asks the user to answer, if any.
// The first error an outcome asks the user to answer, if any.
std::optional<CalcError> first_error(const PressOutcome& outcome)
{
    for (int i = 0; i < outcome.moment_count; ++i)
        if (outcome.moments[i].is_error) return outcome.moments[i].error;
    return std::nullopt;
}

// As R/S would in a run.
void stop_as_rs(const PressPolicy& policy)
{
    calc.calc_mode = MODE_EXEC;
    calc.pause_active = 0;
    PressOutcome out;
    out.refreshed = true;
    out.picture = refresh_live_calculator();
    act_on(out, policy);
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
    act_on(press(), policy);
    if (step) end_step();
}

}  // namespace

const CalcState& display_picture() { return picture.taken ? picture.state : calc; }

void take_as_picture(const CalcState& shown)
{
    picture.state = shown;
    picture.state.show_mantissa = 0;  // shown for its moment only
    picture.taken = true;
}

void forget_picture() { picture.taken = false; }

CalcState picture_live_calculator()
{
    CalcState live = refresh_live_calculator();
    take_as_picture(live);
    return live;
}

void drive_press(ButtonId button, ShiftChange shift, const PressPolicy& policy)
{
    drive(policy, [=] { return press_button(button, shift); });
}

void drive_key_word(KeyWord word, const PressPolicy& policy)
{
    drive(policy, [=] { return press_key_word(word); });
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
        stop_as_rs(policy.rows ? *policy.rows : PressPolicy{});
        return RunStep::interrupted;
    }
    if (calc.pause_active) {
        look_at_pause(policy);
        return RunStep::pausing;
    }
    int row = calc.cur_row == 0 ? 1 : calc.cur_row;
    PressOutcome out = continue_run();
    act_on(out, policy.rows ? *policy.rows : PressPolicy{});
    if (policy.errors_end_run && first_error(out)) {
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

int ms_until_pause_ends()
{
    uint64_t now = platform->clock_ms();
    uint32_t seconds = pause_seconds_left(static_cast<uint32_t>(now / 1000));
    return seconds == 0 ? 0 : static_cast<int>(seconds * 1000 - now % 1000);
}

RunStep run_program_to_stop(ProgramRun* run)
{
    run->passes = 0;
    RunStep step = RunStep::row_done;
    while (step == RunStep::row_done || step == RunStep::pausing) step = advance_program(run);
    return step;
}
