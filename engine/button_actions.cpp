/*
 * Each act_ function carries out one button's effect on the shared calc state and returns true. A
 * refused operation raises a calculator error through refuse and returns false before it writes
 * any register. The helpers fix the order of steps: LastX is saved before X changes, angles are
 * converted to radians after LastX is saved, an inverse function's result is converted back, and a
 * two-operand result is written into X before the drop. Several actions do something only in one
 * mode, such as the tests and the GTO jump in RUN, or SST, clear pointer and program mode in EXEC.
 */
#include "engine/button_actions.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/conversions.h"
#include "engine/execution.h"
#include "engine/functions.h"
#include "engine/machine.h"
#include "engine/number_entry.h"
#include "engine/outcome_building.h"
#include "engine/pending_key.h"
#include "engine/program_editing.h"
#include "engine/stack.h"
#include "engine/statistics.h"

namespace {

// Returning false lets a caller write "return refuse(...)" in one line.
bool refuse(CalcError error)
{
    raise_error(error);
    return false;
}

void save_last_x() { calc.last_x = calc.x; }

// One-operand function of X with LastX saved first.
bool unary(double (*f)(double))
{
    save_last_x();
    calc.x = f(calc.x);
    return true;
}

bool unary_non_negative(double (*f)(double))
{
    if (calc.x < 0) return refuse(ERROR_NEGATIVE);  // -0 is not negative
    return unary(f);
}

// Two-operand operation: LastX, X := f(Y, X), drop.
bool binary(double (*f)(double, double))
{
    save_last_x();
    // f takes Y first and X second, so Y=10 and X=4 give 6 for subtract and 2.5 for divide. The
    // result goes into X before stack_drop.
    calc.x = f(calc.y, calc.x);
    stack_drop();
    return true;
}

bool trig(double (*f)(double))
{
    save_last_x();
    // LastX is saved before the conversion, so it keeps the angle in the user's units, not in
    // radians.
    stack_to_radians(SLOT_X);
    calc.x = f(calc.x);
    return true;
}

// check_domain is false only for atan, whose domain is every real number.
bool inverse_trig(double (*f)(double), bool check_domain)
{
    // Written so that not a number is refused as well.
    if (check_domain && !(calc.x >= -1 && calc.x <= 1)) return refuse(ERROR_OUTSIDE_DOMAIN);
    save_last_x();
    calc.x = f(calc.x);
    stack_from_radians(SLOT_X);
    return true;
}

bool needs_data()
{
    // Every statistic is refused while register 0 holds zero, of either sign.
    return calc.reg[0] == 0;  // either sign of zero
}

bool statistic(void (*f)())
{
    if (needs_data()) return refuse(ERROR_NO_DATA);
    save_last_x();
    f();
    return true;
}

bool set_format(DisplayFormat format)
{
    calc.display_format = format;
    calc.format_pending = 1;
    return true;
}

bool set_angle(AngleMode mode)
{
    calc.angle_mode = mode;
    return true;
}

bool in_run() { return calc.calc_mode == MODE_RUN; }
bool in_exec() { return calc.calc_mode == MODE_EXEC; }

}  // namespace

bool act_sqrt() { return unary_non_negative([](double v) { return std::sqrt(v); }); }
bool act_square() { return unary([](double v) { return std::pow(v, 2); }); }
bool act_exp() { return unary([](double v) { return std::exp(v); }); }
bool act_ln() { return unary_non_negative([](double v) { return std::log(v); }); }
bool act_pow10() { return unary([](double v) { return std::pow(10.0, v); }); }
bool act_log() { return unary_non_negative([](double v) { return std::log10(v); }); }
bool act_y_pow_x() { return binary([](double y, double x) { return std::pow(y, x); }); }
bool act_to_hms() { return unary(hours_to_hms); }
bool act_reciprocal() { return unary([](double v) { return 1 / v; }); }
bool act_to_hours() { return unary(hms_to_hours); }

bool act_chs()
{
    change_sign();
    return true;
}

bool act_pi()
{
    stack_lift();
    calc.x = CALC_PI;
    return true;
}

bool act_fix() { return set_format(FORMAT_FIX); }
bool act_sci() { return set_format(FORMAT_SCI); }
bool act_eng() { return set_format(FORMAT_ENG); }

bool act_divide() { return binary([](double y, double x) { return y / x; }); }
bool act_multiply() { return binary([](double y, double x) { return y * x; }); }
bool act_subtract() { return binary([](double y, double x) { return y - x; }); }
bool act_add() { return binary([](double y, double x) { return y + x; }); }
// Y=200 and X=15 give (200 / 100) * 15 = 30, which is left in X after the drop.
bool act_percent() { return binary([](double y, double x) { return (y / 100) * x; }); }

bool act_test_x_le_y()
{
    // A test only matters in a run, where a false condition skips the next row. Outside a run the
    // press changes nothing and raises no error.
    if (in_run() && calc.x > calc.y) skip_next_row();
    return true;
}

bool act_test_x_eq_0()
{
    if (in_run() && calc.x != 0) skip_next_row();
    return true;
}

bool act_to_rectangular()
{
    save_last_x();
    stack_to_radians(SLOT_Y);
    to_rectangular();
    return true;
}

bool act_to_polar()
{
    save_last_x();
    to_polar();
    stack_from_radians(SLOT_Y);
    return true;
}

bool act_gto()
{
    // Outside a run the press only sets gto_jump_digits to 2, for the presses that follow to use.
    if (in_run())
        jump_to_row_target();
    else
        calc.gto_jump_digits = 2;
    return true;
}

bool act_sin() { return trig([](double v) { return std::sin(v); }); }
bool act_cos() { return trig([](double v) { return std::cos(v); }); }
bool act_tan() { return trig([](double v) { return std::tan(v); }); }
bool act_asin() { return inverse_trig([](double v) { return std::asin(v); }, true); }
bool act_acos() { return inverse_trig([](double v) { return std::acos(v); }, true); }
bool act_atan() { return inverse_trig([](double v) { return std::atan(v); }, false); }

bool act_eex()
{
    start_exponent_entry();
    return true;
}

bool act_factorial()
{
    if (calc.x < 0) return refuse(ERROR_NEGATIVE);
    // 0! is given as 1 directly, without a call to gamma_factorial; negative values were refused
    // just above.
    calc.x = calc.x == 0 ? 1 : gamma_factorial(calc.x);
    return true;
}

bool act_deg() { return set_angle(ANGLE_DEG); }
bool act_rad() { return set_angle(ANGLE_RAD); }
bool act_grd() { return set_angle(ANGLE_GRD); }

bool act_run_stop()
{
    // R/S switches between EXEC and RUN; in PRGM it does nothing.
    if (in_exec())
        calc.calc_mode = MODE_RUN;
    else if (in_run())
        calc.calc_mode = MODE_EXEC;
    return true;
}

bool act_pause()
{
    end_pending(ENDS_SHIFT);  // PSE ends 2ndF before it shows X: nothing redraws after it
    note_refresh();  // X stays visible through the pause
    if (in_run()) {
        // Only a run pauses. step_program in the input loop clears pause_active once two seconds
        // have passed since pause_start.
        calc.pause_active = 1;
        note_pause_begun();
    }
    return true;
}

bool act_sst()
{
    // A row that leaves the run (R/S) and then steps would execute itself
    // again from inside its own step, without end: within a row SST is
    // what it is in a run, nothing.
    if (in_exec() && !step_executing()) {
        // The mode is switched to RUN just for this one row, so the row's own actions (tests, GTO)
        // behave as they do in a run. The mode is then set back to EXEC.
        calc.calc_mode = MODE_RUN;
        run_program_step();
        calc.calc_mode = MODE_EXEC;
    }
    return true;
}

bool act_bst()
{
    step_pointer_back();
    return true;
}

bool act_roll_down()
{
    roll_down();
    return true;
}

bool act_clear_pointer()
{
    if (in_exec()) calc.cur_row = 0;
    return true;
}

bool act_swap()
{
    swap_xy();
    return true;
}

bool act_clear_registers()
{
    clear_registers();
    return true;
}

bool act_clx()
{
    calc.x = 0;
    calc.entry_has_point = 0;
    return true;
}

bool act_prefix_clear()
{
    end_pending(ENDS_PREFIXES);
    // The prefixes end in every mode, but the mantissa is shown only in EXEC.
    if (in_exec()) calc.show_mantissa = 1;
    return true;
}

bool act_enter()
{
    stack_lift();
    return true;
}

bool act_last_x()
{
    stack_lift();
    calc.x = calc.last_x;
    return true;
}

bool act_estimate_x() { return statistic(estimate_x); }
bool act_estimate_y() { return statistic(estimate_y); }

bool act_regression()
{
    if (needs_data()) return refuse(ERROR_NO_DATA);
    // LastX is saved before the lift, then linear_regression writes its results.
    save_last_x();
    stack_lift();
    linear_regression();
    return true;
}

bool act_to_radians() { return unary(degrees_to_radians); }
bool act_to_degrees() { return unary(radians_to_degrees); }

bool act_nothing() { return true; }

bool act_help()
{
    if (in_exec()) {
        // HELP ends 2ndF; clear it first so the face that comes back after
        // the help screen does not show a stale "f".
        end_pending(ENDS_SHIFT);
        note_status();
        open_info_screen(INFO_HELP);
    }
    return true;
}

bool act_random()
{
    stack_lift();
    // For example, a value of 16384 from next_random gives about 0.5000 in X, after the lift.
    calc.x = next_random() / 32767.0;
    return true;
}

bool act_program_mode()
{
    if (in_exec()) calc.calc_mode = MODE_PRGM;
    return true;
}

bool act_listing()
{
    // The listing opens in any mode, unlike HELP, which opens only in EXEC.
    open_info_screen(INFO_PROGRAM_LISTING);
    return true;
}

bool act_integer() { return unary(integer_part); }
bool act_fraction() { return unary(fraction_part); }
bool act_mean() { return statistic(stat_mean); }
bool act_std_dev() { return statistic(stat_std_dev); }

bool act_point()
{
    enter_decimal_point();
    return true;
}

bool act_sigma_plus()
{
    save_last_x();
    // LastX keeps the X that was added, as it does for Σ-.
    stat_add_point();
    return true;
}

bool act_sigma_minus()
{
    save_last_x();
    stat_remove_point();
    return true;
}
