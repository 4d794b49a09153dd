/*
 * Gives every button, on its plain and 2ndF planes, a ButtonFunction record: which pending STO/RCL
 * keys it ends, whether it completes a typed exponent first, whether it refreshes, how PRGM mode
 * records it, and what it does and leaves behind in EXEC and RUN modes. The helpers fill the
 * record's fields by position for its common shapes, so a field added to ButtonFunction means
 * changing each helper and the one entry written out in full. Functions that are not recorded get
 * a prgm callback instead, run in PRGM mode.
 */
#include "engine/function_table.h"

#include "engine/button_actions.h"
#include "engine/buttons.h"
#include "engine/calc_state.h"
#include "engine/program_editing.h"
#include "engine/program_memory.h"

namespace {

// PRGM-mode behaviour of the functions that are not recorded.
void prgm_nothing() {}
void prgm_fix() { act_fix(); }
void prgm_sci() { act_sci(); }
void prgm_eng() { act_eng(); }
// The 2 marks GTO as waiting for its target; prgm_point looks for it to turn GTO followed by a
// point into positioning the pointer.
void prgm_gto() { calc.gto_record_digits = 2; }
void prgm_sst() { step_pointer_forward(); }
void prgm_bst() { step_pointer_back(); }
void prgm_clear() { clear_program(); }
void prgm_prefix_clear() { act_prefix_clear(); }
void prgm_listing() { act_listing(); }

// The PRGM-mode side of the key whose EXEC action is act_program_mode: it goes back to EXEC with
// the pointer on row 0.
void prgm_leave()
{
    calc.calc_mode = MODE_EXEC;
    calc.cur_row = 0;
}

void prgm_point()
{
    if (calc.gto_record_digits == 2) {  // GTO . nn positions the pointer
        calc.gto_record_digits = 0;
        calc.gto_jump_digits = 2;
    } else {
        record_program_step(0, 0, button_keycode[BUTTON_POINT]);
    }
}

void prgm_chs()
{
    record_program_step(0, 0, button_keycode[BUTTON_CHS]);
    // As in change_sign, the as-typed display is asked for only while X is mid-entry, with neither
    // replace_x nor lift_pending set.
    if (!calc.replace_x && !calc.lift_pending) calc.show_as_typed = 1;
}

// dispatch maps BOTH to ending pending STO and RCL, RCL to ending a pending RCL only, and NO to
// ending neither.
constexpr Cancels NO = CANCEL_NONE, BOTH = CANCEL_BOTH, RCL = CANCEL_RCL;

// A recorded function that acts in EXEC and RUN modes.
constexpr ButtonFunction fn(Cancels c, Recording rec, Then prgm_then, Action act, Then then,
                            bool exp = true, bool exp_always = false)
{
    // Fields by position: cancels, exp, exp_always, refresh, recording, prgm_then, act, then,
    // prgm, op; fn always refreshes and has no PRGM callback and an op of 0.
    return ButtonFunction{c, exp, exp_always, 1, rec, prgm_then, act, then, nullptr, 0};
}
// Same, but the exponent is completed before the mode is looked at.
constexpr ButtonFunction fx(Cancels c, Recording rec, Then prgm_then, Action act, Then then)
{
    return fn(c, rec, prgm_then, act, then, true, true);
}
// An arithmetic key: with STO pending it chooses the STO arithmetic.
constexpr ButtonFunction arith(Action act, int16_t op)
{
    // Only a pending RCL is ended, so a pending STO survives until perform, which stores op as the
    // STO arithmetic instead of acting; the table gives 1 to add, 2 to subtract, 3 to multiply and
    // 4 to divide.
    return ButtonFunction{RCL, 1, 0, 1, REC_OP, THEN_KEEP, act, THEN_NEW, nullptr, op};
}
constexpr ButtonFunction digit()
{
    // perform and record_function both hand the button's keycode to route_digit before act or exp
    // are looked at, so act can stay null.
    return ButtonFunction{NO, 0, 0, 1, REC_DIGIT, THEN_KEEP, nullptr, THEN_KEEP, nullptr, 0};
}
// Not recorded: prgm does what PRGM mode does.
constexpr ButtonFunction own(Cancels c, bool exp, bool refresh, Action act, void (*prgm)(),
                             bool exp_always = false)
{
    // In PRGM mode record_function calls prgm, and only the refresh field decides the refresh,
    // since REC_NONE records nothing.
    return ButtonFunction{c, exp, exp_always, refresh, REC_NONE, THEN_KEEP, act, THEN_KEEP, prgm, 0};
}

}  // namespace

// Indexed by ButtonId 0 to 40 and by plane, 0 plain and 1 after 2ndF; row 0 is left zero-filled.
// The two tests use THEN_RUN_LIFT, which perform turns into a lift when running and into keeping
// otherwise. Buttons 26 and 36 carry the same pair of functions.
const ButtonFunction function_table[41][2] = {
    {},
    /*  1 */ {fx(BOTH, REC, THEN_KEEP, act_sqrt, THEN_NEW), fx(BOTH, REC_F, THEN_NEW, act_square, THEN_NEW)},
    /*  2 */ {fx(BOTH, REC, THEN_NEW, act_exp, THEN_NEW), fx(BOTH, REC_F, THEN_KEEP, act_ln, THEN_NEW)},
    /*  3 */ {fx(BOTH, REC, THEN_NEW, act_pow10, THEN_NEW), fx(BOTH, REC_F, THEN_KEEP, act_log, THEN_NEW)},
    /*  4 */ {fx(BOTH, REC, THEN_NEW, act_y_pow_x, THEN_NEW), fx(BOTH, REC_F, THEN_NEW, act_to_hms, THEN_NEW)},
    /*  5 */ {fx(BOTH, REC, THEN_NEW, act_reciprocal, THEN_NEW), fx(BOTH, REC_F, THEN_NEW, act_to_hours, THEN_NEW)},
    /*  6 */ {own(BOTH, false, true, act_chs, prgm_chs), fn(BOTH, REC_F, THEN_NEW, act_pi, THEN_NEW)},
    /*  7 */ {digit(), own(NO, false, true, act_fix, prgm_fix)},
    /*  8 */ {digit(), own(NO, false, true, act_sci, prgm_sci)},
    /*  9 */ {digit(), own(NO, false, true, act_eng, prgm_eng)},
    /* 10 */ {arith(act_divide, 4), fn(BOTH, REC_F, THEN_KEEP, act_test_x_le_y, THEN_RUN_LIFT)},
    /* 11 */ {fn(BOTH, REC, THEN_LIFT, act_percent, THEN_NEW), fn(BOTH, REC_F, THEN_LIFT, act_to_rectangular, THEN_NEW)},
    /* 12 */ {own(BOTH, false, false, act_gto, prgm_gto), fn(BOTH, REC_F, THEN_LIFT, act_to_polar, THEN_NEW)},
    /* 13 */ {fx(BOTH, REC, THEN_NEW, act_sin, THEN_NEW), fx(BOTH, REC_F, THEN_KEEP, act_asin, THEN_NEW)},
    /* 14 */ {fx(BOTH, REC, THEN_NEW, act_cos, THEN_NEW), fx(BOTH, REC_F, THEN_KEEP, act_acos, THEN_NEW)},
    /* 15 */ {fx(BOTH, REC, THEN_NEW, act_tan, THEN_NEW), fx(BOTH, REC_F, THEN_NEW, act_atan, THEN_NEW)},
    /* 16 */ {fn(BOTH, REC, THEN_KEEP, act_eex, THEN_KEEP, false), fn(BOTH, REC_F, THEN_KEEP, act_factorial, THEN_NEW)},
    /* 17 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_deg, THEN_KEEP, false)},
    /* 18 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_rad, THEN_KEEP, false)},
    /* 19 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_grd, THEN_KEEP, false)},
    /* 20 */ {arith(act_multiply, 3), fn(BOTH, REC_F, THEN_KEEP, act_test_x_eq_0, THEN_RUN_LIFT)},
    /* 21 */ {fx(BOTH, REC, THEN_KEEP, act_run_stop, THEN_KEEP),
              ButtonFunction{BOTH, 1, 1, 0, REC_F, THEN_KEEP, act_pause, THEN_KEEP, nullptr, 0}},
    /* 22 */ {own(BOTH, true, true, act_sst, prgm_sst, true), own(BOTH, true, true, act_bst, prgm_bst, true)},
    /* 23 */ {fn(BOTH, REC, THEN_KEEP, act_roll_down, THEN_KEEP), own(BOTH, false, true, act_clear_pointer, prgm_clear)},
    /* 24 */ {fn(BOTH, REC, THEN_KEEP, act_swap, THEN_KEEP), fn(BOTH, REC_F, THEN_KEEP, act_clear_registers, THEN_KEEP)},
    /* 25 */ {fn(BOTH, REC, THEN_KEEP, act_clx, THEN_ENTER), own(BOTH, false, true, act_prefix_clear, prgm_prefix_clear)},
    /* 26 */ {fn(BOTH, REC_ENTER, THEN_KEEP, act_enter, THEN_ENTER), fn(BOTH, REC_F, THEN_LIFT, act_last_x, THEN_NEW)},
    /* 27 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_estimate_x, THEN_ENTER)},
    /* 28 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_estimate_y, THEN_ENTER)},
    /* 29 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_regression, THEN_ENTER)},
    /* 30 */ {arith(act_subtract, 2), fn(NO, REC_F, THEN_LIFT, act_to_radians, THEN_NEW)},
    /* 31 */ {own(NO, false, false, act_nothing, prgm_nothing), own(NO, false, false, act_help, prgm_nothing)},
    /* 32 */ {own(BOTH, false, true, act_nothing, prgm_nothing), fn(BOTH, REC_F, THEN_NEW, act_random, THEN_NEW)},
    /* 33 */ {own(NO, false, true, act_program_mode, prgm_leave), own(NO, false, true, act_listing, prgm_listing)},
    /* 34 */ {own(NO, true, false, act_nothing, prgm_nothing, true), fn(NO, REC_F, THEN_LIFT, act_integer, THEN_NEW)},
    /* 35 */ {own(NO, true, false, act_nothing, prgm_nothing, true), fn(NO, REC_F, THEN_LIFT, act_fraction, THEN_NEW)},
    /* 36 */ {fn(BOTH, REC_ENTER, THEN_KEEP, act_enter, THEN_ENTER), fn(BOTH, REC_F, THEN_LIFT, act_last_x, THEN_NEW)},
    /* 37 */ {digit(), fn(NO, REC_F, THEN_KEEP, act_mean, THEN_ENTER)},
    /* 38 */ {own(BOTH, false, true, act_point, prgm_point), fn(BOTH, REC_F, THEN_KEEP, act_std_dev, THEN_ENTER)},
    /* 39 */ {fn(BOTH, REC, THEN_ENTER, act_sigma_plus, THEN_ENTER), fn(BOTH, REC_F, THEN_ENTER, act_sigma_minus, THEN_ENTER)},
    /* 40 */ {arith(act_add, 1), fn(RCL, REC_F, THEN_LIFT, act_to_degrees, THEN_NEW)},
};
