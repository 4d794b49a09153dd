#include "engine/dispatch.h"

#include "engine/buttons.h"
#include "engine/execution.h"
#include "engine/machine.h"
#include "engine/number_entry.h"
#include "engine/outcome_building.h"
#include "engine/pending_key.h"
#include "engine/program_editing.h"

namespace {

bool acting() { return calc.calc_mode != MODE_PRGM; }

void complete_exponent()
{
    if (calc.exponent_entry) finish_exponent_entry();
}

int digit_of(ButtonId button) { return button_keycode[button]; }

void apply_then(Then then)
{
    switch (then) {
    case THEN_KEEP: break;
    case THEN_NEW:
        calc.replace_x = 0;
        calc.lift_pending = 1;
        break;
    case THEN_LIFT: calc.lift_pending = 1; break;
    case THEN_ENTER:
        calc.replace_x = 1;
        calc.lift_pending = 0;
        break;
    case THEN_RUN_LIFT: break;  // perform() turns it into LIFT or KEEP
    }
}

// STO and RCL toggle their pending flag in every mode, and either one
// pressed ends the other; no refresh.
void press_sto_or_rcl(ButtonId button)
{
    complete_exponent();
    bool sto = button == BUTTON_STO;
    if (sto) end_pending(ENDS_STO_ARITHMETIC);
    uint8_t& pending = sto ? calc.sto_pending : calc.rcl_pending;
    if (pending) {
        end_pending(sto ? ENDS_STO : ENDS_RCL);
    } else {
        end_pending(ENDS_STO_RCL);
        pending = 1;
    }
    note_status();
}

void record_function(ButtonId button, const ButtonFunction& f)
{
    int16_t keycode = button_keycode[button];
    switch (f.recording) {
    case REC: record_program_step(0, 0, keycode); break;
    case REC_F: record_program_step(0, KEYCODE_2NDF, keycode); break;
    case REC_DIGIT: route_digit(digit_of(button)); break;
    case REC_OP: record_operator_key(button, f.op); break;
    case REC_ENTER:
        record_program_step(0, 0, keycode);
        calc.replace_x = 1;
        break;
    case REC_NONE: f.prgm(); break;
    }
    apply_then(f.prgm_then);
}

// Performs the function; returns whether the display is to be refreshed.
bool perform(ButtonId button, const ButtonFunction& f)
{
    if (f.recording == REC_DIGIT) {
        route_digit(digit_of(button));
        return true;
    }
    if (f.op != STO_PLAIN && calc.sto_pending) {  // STO + n and its kin
        complete_exponent();
        calc.sto_op = f.op;
        return false;
    }
    // A test that skips past the end leaves RUN mode; its flag result
    // follows the mode it ran in.
    bool running = calc.calc_mode == MODE_RUN;
    bool is_test = f.then == THEN_RUN_LIFT;
    if (f.exp && (!is_test || running)) complete_exponent();
    Then then = is_test ? (running ? THEN_LIFT : THEN_KEEP) : f.then;
    if (f.act()) apply_then(then);
    return f.refresh;
}

// Steps 3 and 4 of a press; returns whether to refresh.
bool run_function(ButtonId button)
{
    if (button == BUTTON_2NDF && !calc.shift) {
        end_pending(ENDS_STO_RCL);
        calc.shift = 1;
        return true;
    }
    int plane = calc.shift ? 1 : 0;
    if (plane == 0 && (button == BUTTON_STO || button == BUTTON_RCL)) {
        press_sto_or_rcl(button);
        return false;
    }

    const ButtonFunction& f = button_plane(button, plane == 1).function;
    if (f.cancels == CANCEL_BOTH) end_pending(ENDS_STO_RCL);
    if (f.cancels == CANCEL_RCL) end_pending(ENDS_RCL);

    bool refresh;
    if (acting()) {
        refresh = perform(button, f);
    } else {
        if (f.exp_always) complete_exponent();
        record_function(button, f);
        refresh = f.recording != REC_NONE || f.refresh;
    }
    if (plane == 1) end_pending(ENDS_SHIFT);
    return refresh;
}

// The press itself, inside the outcome under way.
void press_once(ButtonId button)
{
    // Taken before the press acts: the function ends 2ndF, and a nested
    // press (SST runs a row) changes it again.
    bool second = calc.shift != 0;
    if (is_button(button) && run_function(button)) note_refresh();
    if (!is_button(button)) button = BUTTON_NONE;
    note_press(button, second, step_executing());
}

}  // namespace

PressOutcome dispatch_button(ButtonId button)
{
    PressOutcome out;
    OutcomeOpened opened(&out);
    press_once(button);
    return out;
}

PressOutcome press_button(ButtonId button, ShiftChange shift)
{
    PressOutcome out;
    OutcomeOpened opened(&out);
    if (shift != SHIFT_KEEP) calc.shift = static_cast<uint8_t>(shift);
    // Pressing nothing refreshes nothing, yet 2ndF now changes what the
    // next key means: the strip must say so before that key comes.
    if (shift != SHIFT_KEEP && !is_button(button)) note_status();
    press_once(button);
    return out;
}
