#include "engine/number_entry.h"

#include "engine/outcome_building.h"
#include "engine/pending_key.h"
#include "engine/machine.h"
#include "engine/stack.h"

constexpr int MAX_ENTRY_DIGITS = 10;
// Beyond this many steps of ×10 or ÷10 every finite non-zero X has already
// become infinity or zero, so a longer loop could not change the result.
constexpr int MAX_EXPONENT_STEPS = 999;

static void start_new_number(double first_value)
{
    calc.x = first_value;
    calc.entry_digit_count = 1;
    calc.entry_decimals = 0;
    calc.replace_x = 0;
    calc.lift_pending = 0;
}

// True when the digit or point began a new number (with a lift if one was due).
static bool start_number_if_ready(double first_value)
{
    if (calc.replace_x) {
        start_new_number(first_value);
        return true;
    }
    if (calc.lift_pending) {
        stack_lift();
        start_new_number(first_value);
        return true;
    }
    return false;
}

// The digit's weight is reached by dividing by 10 once per decimal, each
// quotient rounded, so typed fractions carry that rounding into X.
static double decimal_digit_value(double d, int decimals)
{
    for (int i = 0; i < decimals; ++i) d = d / 10.0;
    return d;
}

void enter_mantissa_digit(double d)
{
    if (start_number_if_ready(d)) {
        calc.entry_has_point = 0;
        return;
    }
    if (calc.entry_digit_count >= MAX_ENTRY_DIGITS) {
        raise_error(ERROR_TOO_MANY_DIGITS);
        return;
    }
    // A negative number grows away from zero; -0 counts as positive.
    double s = calc.x < 0.0 ? -1.0 : 1.0;
    if (!calc.entry_has_point) {
        calc.x = calc.x * 10.0 + s * d;
    } else {
        calc.entry_decimals = static_cast<int16_t>(calc.entry_decimals + 1);
        calc.x = s * decimal_digit_value(d, calc.entry_decimals) + calc.x;
    }
    calc.entry_digit_count = static_cast<int16_t>(calc.entry_digit_count + 1);
}

// Keeps the last three digits typed, with the sign given so far.
void enter_exponent_digit(int16_t d)
{
    if (d < 0 || d > 9) return;
    int e = calc.entry_exponent;
    int magnitude = e < 0 ? -e : e;
    int next = (magnitude % 100) * 10 + d;
    calc.entry_exponent = static_cast<int16_t>(e < 0 ? -next : next);
}

void finish_exponent_entry()
{
    int e = calc.entry_exponent;
    int steps = e < 0 ? -e : e;
    if (steps > MAX_EXPONENT_STEPS) steps = MAX_EXPONENT_STEPS;
    for (int i = 0; i < steps; ++i) {
        if (e > 0) calc.x = calc.x * 10.0;
        else calc.x = calc.x / 10.0;
    }
    calc.entry_exponent = 0;
    calc.exponent_entry = 0;
}

void enter_decimal_point()
{
    if (calc.exponent_entry) {  // the typed exponent is dropped, not applied
        calc.exponent_entry = 0;
        calc.entry_exponent = 0;
    }
    start_number_if_ready(0.0);
    calc.entry_has_point = 1;
    calc.show_as_typed = 1;
}

// A finished or zero X gives way to the mantissa 1; LastX keeps it.
void start_exponent_entry()
{
    if (calc.exponent_entry) return;
    if (calc.lift_pending || calc.x == 0.0) {
        calc.last_x = calc.x;
        calc.x = 1.0;
    }
    calc.entry_exponent = 0;
    calc.exponent_entry = 1;
}

void enter_whole_number(double value)
{
    if (calc.exponent_entry) finish_exponent_entry();
    end_pending(ENDS_ALL);
    if (!calc.replace_x) stack_lift();
    calc.x = value;
    calc.entry_digit_count = 0;
    calc.entry_decimals = 0;
    calc.entry_has_point = 0;
    calc.show_as_typed = 0;
    calc.replace_x = 0;
    calc.lift_pending = 1;
}

void take_x_as_result(CalcState& state)
{
    state.replace_x = 0;
    state.lift_pending = 1;
}

void change_sign()
{
    if (calc.exponent_entry) {
        calc.entry_exponent = static_cast<int16_t>(-static_cast<int>(calc.entry_exponent));
    } else {
        calc.x = calc.x * -1.0;
    }
    if (!calc.lift_pending && !calc.replace_x) calc.show_as_typed = 1;
}
