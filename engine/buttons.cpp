/*
 * Defines the button catalogue: one row per button, in ButtonId order, each with its program
 * keycode and two planes (key cap and 2ndF). Each plane carries its labels and a ButtonFunction
 * saying what a press cancels, whether it first completes a pending exponent, how PRGM mode
 * records it, what acts in EXEC and RUN modes, and how the entry flags end up. Small constexpr
 * builders fill the ButtonFunction fields, so each row states only what differs. Compile-time
 * checks then prove that rows sit at their ids, that keycodes follow the face-position rule and
 * stay below KEYCODE_COUNT, and that the ASCII names fit. Two lookup tables are derived from the
 * catalogue: ButtonId to keycode, and keycode to ButtonId, which button_of_keycode reads.
 */
#include "engine/buttons.h"

#include "engine/button_actions.h"
#include "engine/prgm_actions.h"

namespace {

// Short aliases that keep the catalogue rows narrow; RCL here is the Cancels value, not the RCL
// button.
constexpr Cancels NO = CANCEL_NONE, BOTH = CANCEL_BOTH, RCL = CANCEL_RCL;

// A recorded function that acts in EXEC and RUN modes.
constexpr ButtonFunction fn(Cancels c, Recording rec, Then prgm_then, Action act, Then then,
                            bool exp = true, bool exp_always = false)
{
    // Fields go in ButtonFunction's order. refresh is 1, so the press does more than log. prgm is
    // null because REC..REC_ENTER record the function themselves. op is STO_PLAIN because only
    // arith() rows carry an arithmetic. The bools narrow to uint8_t as 0 or 1.
    return ButtonFunction{c, exp, exp_always, 1, rec, prgm_then, act, then, nullptr, STO_PLAIN};
}
// Same, but the exponent is completed before the mode is looked at.
constexpr ButtonFunction fx(Cancels c, Recording rec, Then prgm_then, Action act, Then then)
{
    // The math functions, R/S and PSE use this builder. With exp_always set, a pending exponent is
    // completed in PRGM mode as well as in EXEC and RUN modes.
    return fn(c, rec, prgm_then, act, then, true, true);
}
// An arithmetic key: with STO pending it chooses the STO arithmetic.
constexpr ButtonFunction arith(Action act, StoOp op)
{
    // Cancels only a pending RCL, so a pending STO survives and this key's op picks its
    // arithmetic. The key is recorded by record_operator_key, and afterwards THEN_NEW sets
    // replace_x := 0 and lift_pending := 1. The four arithmetic rows pair act with the matching
    // op, e.g. act_add with STO_ADD.
    return ButtonFunction{RCL, 1, 0, 1, REC_OP, THEN_KEEP, act, THEN_NEW, nullptr, op};
}
// A digit cancels nothing and does not complete the exponent, so digits can keep extending an
// entry. act is null: a digit carries no Action of its own, and REC_DIGIT hands PRGM mode to
// record_digit_key.
constexpr ButtonFunction digit()
{
    return ButtonFunction{NO, 0, 0, 1, REC_DIGIT, THEN_KEEP, nullptr, THEN_KEEP, nullptr, STO_PLAIN};
}
// Not recorded: prgm does what PRGM mode does.
constexpr ButtonFunction own(Cancels c, bool exp, bool refresh, Action act, void (*prgm)(),
                             bool exp_always = false)
{
    // refresh is a parameter here; GTO, ON, HELP, STO and RCL pass false, so their press only
    // logs. Both Then fields are THEN_KEEP, so the catalogue changes no flags for these functions,
    // and prgm supplies what PRGM mode does instead of recording.
    return ButtonFunction{c, exp, exp_always, refresh, REC_NONE, THEN_KEEP, act, THEN_KEEP, prgm, STO_PLAIN};
}
// The press only logs: what the function shows, it shows itself.
constexpr ButtonFunction unrefreshed(ButtonFunction f)
{
    // f is a by-value copy, so a builder call can be wrapped inside a constexpr row. PSE is the
    // only row that uses this.
    f.refresh = 0;
    return f;
}

// ENTER's two halves are one key: the same row under two ids.  The face
// prints the cap's letters down the tall key.
constexpr ButtonRow ENTER_ROW =
    {.id = BUTTON_ENTER, .keycode = 36,
     .primary = {.name = "ENTER", .ascii = "ENTER", .face = "ENTER", .spoken = "enter",
                 .function = fn(BOTH, REC_ENTER, THEN_KEEP, act_enter, THEN_ENTER)},
     .second = {.name = "Lastx", .ascii = "LASTx", .face = "LASTx", .spoken = "last x",
                .function = fn(BOTH, REC_F, THEN_LIFT, act_last_x, THEN_NEW)}};

// Row 0's planes. The value-initialized function has null act and prgm, cancels CANCEL_NONE,
// recording REC and both Then fields THEN_KEEP.
constexpr ButtonPlane NOTHING = {.name = "", .ascii = "", .face = "", .spoken = "", .function = {}};

// The whole row is copied, keycode 36 included, and only the id changes. Both halves therefore
// press the same functions and record the same code.
constexpr ButtonRow lower_half_of(ButtonRow upper)
{
    // The keycode is left as the upper half's; keycode_rule maps this id to BUTTON_ENTER to check
    // that.
    upper.id = BUTTON_ENTER_LOWER;
    return upper;
}

}  // namespace

// Code page 437: FB square root, FD superscript 2, F6 divide, F3
// less-or-equal, E3 pi, E4 sigma, 19 down arrow, 1D left-right arrow; the
// names write AF (guillemet) for a conversion, the face 1A (right arrow).
constexpr ButtonRow button_catalogue[BUTTON_COUNT + 1] = {
    {.id = BUTTON_NONE, .keycode = 0, .primary = NOTHING, .second = NOTHING},
    {.id = BUTTON_SQRT, .keycode = 11,
     .primary = {.name = "\xFBx", .ascii = "sqrt", .face = " \xFBx", .spoken = "square root",
                 .function = fx(BOTH, REC, THEN_KEEP, act_sqrt, THEN_NEW)},
     .second = {.name = "x\xFD", .ascii = "x^2", .face = " x\xFD", .spoken = "x squared",
                .function = fx(BOTH, REC_F, THEN_NEW, act_square, THEN_NEW)}},
    {.id = BUTTON_EXP, .keycode = 12,
     .primary = {.name = "e^x", .ascii = "e^x", .face = " e^x", .spoken = "e to the x",
                 .function = fx(BOTH, REC, THEN_NEW, act_exp, THEN_NEW)},
     .second = {.name = "LN", .ascii = "LN", .face = " LN", .spoken = "natural logarithm",
                .function = fx(BOTH, REC_F, THEN_KEEP, act_ln, THEN_NEW)}},
    {.id = BUTTON_POW10, .keycode = 13,
     .primary = {.name = "10^x", .ascii = "10^x", .face = " 10^x", .spoken = "ten to the x",
                 .function = fx(BOTH, REC, THEN_NEW, act_pow10, THEN_NEW)},
     .second = {.name = "LOG", .ascii = "LOG", .face = " LOG", .spoken = "common logarithm",
                .function = fx(BOTH, REC_F, THEN_KEEP, act_log, THEN_NEW)}},
    {.id = BUTTON_Y_POW_X, .keycode = 14,
     .primary = {.name = "y^x", .ascii = "y^x", .face = " y^x", .spoken = "y to the x",
                 .function = fx(BOTH, REC, THEN_NEW, act_y_pow_x, THEN_NEW)},
     .second = {.name = "\xAFH.MS", .ascii = ">H.MS", .face = "\x1AH.MS", .spoken = "to hours minutes seconds",
                .function = fx(BOTH, REC_F, THEN_NEW, act_to_hms, THEN_NEW)}},
    {.id = BUTTON_RECIPROCAL, .keycode = 15,
     .primary = {.name = "1/x", .ascii = "1/x", .face = " 1/x", .spoken = "reciprocal",
                 .function = fx(BOTH, REC, THEN_NEW, act_reciprocal, THEN_NEW)},
     .second = {.name = "\xAFH", .ascii = ">H", .face = " \x1AH", .spoken = "to decimal hours",
                .function = fx(BOTH, REC_F, THEN_NEW, act_to_hours, THEN_NEW)}},
    {.id = BUTTON_CHS, .keycode = 16,
     .primary = {.name = "CHS", .ascii = "CHS", .face = " CHS", .spoken = "change sign",
                 .function = own(BOTH, false, true, act_chs, prgm_chs)},
     .second = {.name = "\xE3", .ascii = "pi", .face = "  \xE3", .spoken = "pi",
                .function = fn(BOTH, REC_F, THEN_NEW, act_pi, THEN_NEW)}},
    {.id = BUTTON_7, .keycode = 7,
     .primary = {.name = "7", .ascii = "7", .face = "  7", .spoken = "seven", .function = digit()},
     .second = {.name = "FIX", .ascii = "FIX", .face = " FIX", .spoken = "fixed format", .function = own(NO, false, true, act_fix, prgm_fix)}},
    {.id = BUTTON_8, .keycode = 8,
     .primary = {.name = "8", .ascii = "8", .face = "  8", .spoken = "eight", .function = digit()},
     .second = {.name = "SCI", .ascii = "SCI", .face = " SCI", .spoken = "scientific format", .function = own(NO, false, true, act_sci, prgm_sci)}},
    {.id = BUTTON_9, .keycode = 9,
     .primary = {.name = "9", .ascii = "9", .face = "  9", .spoken = "nine", .function = digit()},
     .second = {.name = "ENG", .ascii = "ENG", .face = " ENG", .spoken = "engineering format", .function = own(NO, false, true, act_eng, prgm_eng)}},
    {.id = BUTTON_DIVIDE, .keycode = 10,
     .primary = {.name = "\xF6", .ascii = "/", .face = "  \xF6", .spoken = "divide", .function = arith(act_divide, STO_DIVIDE)},
     .second = {.name = "x\xF3y", .ascii = "x<=y", .face = " x\xF3y", .spoken = "x less than or equal to y",
                .function = fn(BOTH, REC_F, THEN_KEEP, act_test_x_le_y, THEN_RUN_LIFT)}},

    {.id = BUTTON_PERCENT, .keycode = 21,
     .primary = {.name = "%", .ascii = "%", .face = "  %", .spoken = "percent",
                 .function = fn(BOTH, REC, THEN_LIFT, act_percent, THEN_NEW)},
     .second = {.name = "\xAFR", .ascii = ">R", .face = " \x1AR", .spoken = "to rectangular",
                .function = fn(BOTH, REC_F, THEN_LIFT, act_to_rectangular, THEN_NEW)}},
    {.id = BUTTON_GTO, .keycode = 22,
     .primary = {.name = "GTO", .ascii = "GTO", .face = " GTO", .spoken = "go to",
                 .function = own(BOTH, false, false, act_gto, prgm_gto)},
     .second = {.name = "\xAFP", .ascii = ">P", .face = " \x1AP", .spoken = "to polar",
                .function = fn(BOTH, REC_F, THEN_LIFT, act_to_polar, THEN_NEW)}},
    {.id = BUTTON_SIN, .keycode = 23,
     .primary = {.name = "SIN", .ascii = "SIN", .face = " SIN", .spoken = "sine",
                 .function = fx(BOTH, REC, THEN_NEW, act_sin, THEN_NEW)},
     .second = {.name = "SIN-1", .ascii = "SIN-1", .face = "SIN-1", .spoken = "arc sine",
                .function = fx(BOTH, REC_F, THEN_KEEP, act_asin, THEN_NEW)}},
    {.id = BUTTON_COS, .keycode = 24,
     .primary = {.name = "COS", .ascii = "COS", .face = " COS", .spoken = "cosine",
                 .function = fx(BOTH, REC, THEN_NEW, act_cos, THEN_NEW)},
     .second = {.name = "COS-1", .ascii = "COS-1", .face = "COS-1", .spoken = "arc cosine",
                .function = fx(BOTH, REC_F, THEN_KEEP, act_acos, THEN_NEW)}},
    {.id = BUTTON_TAN, .keycode = 25,
     .primary = {.name = "TAN", .ascii = "TAN", .face = " TAN", .spoken = "tangent",
                 .function = fx(BOTH, REC, THEN_NEW, act_tan, THEN_NEW)},
     .second = {.name = "TAN-1", .ascii = "TAN-1", .face = "TAN-1", .spoken = "arc tangent",
                .function = fx(BOTH, REC_F, THEN_NEW, act_atan, THEN_NEW)}},
    {.id = BUTTON_EEX, .keycode = 26,
     .primary = {.name = "EEX", .ascii = "EEX", .face = " EEX", .spoken = "enter exponent",
                 .function = fn(BOTH, REC, THEN_KEEP, act_eex, THEN_KEEP, false)},
     .second = {.name = "x!", .ascii = "x!", .face = " x!", .spoken = "factorial",
                .function = fn(BOTH, REC_F, THEN_KEEP, act_factorial, THEN_NEW)}},
    {.id = BUTTON_4, .keycode = 4,
     .primary = {.name = "4", .ascii = "4", .face = "  4", .spoken = "four", .function = digit()},
     .second = {.name = "DEG", .ascii = "DEG", .face = " DEG", .spoken = "degrees",
                .function = fn(NO, REC_F, THEN_KEEP, act_deg, THEN_KEEP, false)}},
    {.id = BUTTON_5, .keycode = 5,
     .primary = {.name = "5", .ascii = "5", .face = "  5", .spoken = "five", .function = digit()},
     .second = {.name = "RAD", .ascii = "RAD", .face = " RAD", .spoken = "radians",
                .function = fn(NO, REC_F, THEN_KEEP, act_rad, THEN_KEEP, false)}},
    {.id = BUTTON_6, .keycode = 6,
     .primary = {.name = "6", .ascii = "6", .face = "  6", .spoken = "six", .function = digit()},
     .second = {.name = "GRD", .ascii = "GRD", .face = " GRD", .spoken = "grads",
                .function = fn(NO, REC_F, THEN_KEEP, act_grd, THEN_KEEP, false)}},
    {.id = BUTTON_MULTIPLY, .keycode = 20,
     .primary = {.name = "*", .ascii = "*", .face = "  *", .spoken = "multiply", .function = arith(act_multiply, STO_MULTIPLY)},
     .second = {.name = "x=0", .ascii = "x=0", .face = " x=0", .spoken = "x equal to zero",
                .function = fn(BOTH, REC_F, THEN_KEEP, act_test_x_eq_0, THEN_RUN_LIFT)}},

    {.id = BUTTON_RUN_STOP, .keycode = 31,
     .primary = {.name = "R/S", .ascii = "R/S", .face = " R/S", .spoken = "run or stop",
                 .function = fx(BOTH, REC, THEN_KEEP, act_run_stop, THEN_KEEP)},
     .second = {.name = "PSE", .ascii = "PSE", .face = " PSE", .spoken = "pause",
                .function = unrefreshed(fx(BOTH, REC_F, THEN_KEEP, act_pause, THEN_KEEP))}},
    {.id = BUTTON_SST, .keycode = 32,
     .primary = {.name = "SST", .ascii = "SST", .face = " SST", .spoken = "single step",
                 .function = own(BOTH, true, true, act_sst, prgm_sst, true)},
     .second = {.name = "BST", .ascii = "BST", .face = " BST", .spoken = "back step",
                .function = own(BOTH, true, true, act_bst, prgm_bst, true)}},
    {.id = BUTTON_ROLL_DOWN, .keycode = 33,
     .primary = {.name = "R\x19", .ascii = "Rdown", .face = " R\x19", .spoken = "roll down",
                 .function = fn(BOTH, REC, THEN_KEEP, act_roll_down, THEN_KEEP)},
     .second = {.name = "PRGM", .ascii = "PRGM", .face = " PRGM", .spoken = "clear program",
                .function = own(BOTH, false, true, act_clear_pointer, prgm_clear)}},
    {.id = BUTTON_SWAP, .keycode = 34,
     .primary = {.name = "x\x1Dy", .ascii = "x<>y", .face = " x\x1Dy", .spoken = "exchange x and y",
                 .function = fn(BOTH, REC, THEN_KEEP, act_swap, THEN_KEEP)},
     .second = {.name = "REG", .ascii = "REG", .face = " REG", .spoken = "clear registers",
                .function = fn(BOTH, REC_F, THEN_KEEP, act_clear_registers, THEN_KEEP)}},
    {.id = BUTTON_CLX, .keycode = 35,
     .primary = {.name = "CLx", .ascii = "CLx", .face = " CLx", .spoken = "clear x",
                 .function = fn(BOTH, REC, THEN_KEEP, act_clx, THEN_ENTER)},
     .second = {.name = "PREFX", .ascii = "PREFX", .face = "PREFX", .spoken = "show mantissa",
                .function = own(BOTH, false, true, act_prefix_clear, prgm_prefix_clear)}},
    ENTER_ROW,
    {.id = BUTTON_1, .keycode = 1,
     .primary = {.name = "1", .ascii = "1", .face = "  1", .spoken = "one", .function = digit()},
     .second = {.name = "x,r", .ascii = "x,r", .face = " x,r", .spoken = "estimate x and correlation",
                .function = fn(NO, REC_F, THEN_KEEP, act_estimate_x, THEN_ENTER)}},
    {.id = BUTTON_2, .keycode = 2,
     .primary = {.name = "2", .ascii = "2", .face = "  2", .spoken = "two", .function = digit()},
     .second = {.name = "y,r", .ascii = "y,r", .face = " y,r", .spoken = "estimate y and correlation",
                .function = fn(NO, REC_F, THEN_KEEP, act_estimate_y, THEN_ENTER)}},
    {.id = BUTTON_3, .keycode = 3,
     .primary = {.name = "3", .ascii = "3", .face = "  3", .spoken = "three", .function = digit()},
     .second = {.name = "L.R.", .ascii = "L.R.", .face = " L.R.", .spoken = "linear regression",
                .function = fn(NO, REC_F, THEN_KEEP, act_regression, THEN_ENTER)}},
    {.id = BUTTON_SUBTRACT, .keycode = 30,
     .primary = {.name = "-", .ascii = "-", .face = "  -", .spoken = "subtract", .function = arith(act_subtract, STO_SUBTRACT)},
     .second = {.name = "\xAFRAD", .ascii = ">RAD", .face = " \x1ARAD", .spoken = "to radians",
                .function = fn(NO, REC_F, THEN_LIFT, act_to_radians, THEN_NEW)}},

    {.id = BUTTON_ON, .keycode = 41,
     .primary = {.name = "ON", .ascii = "ON", .face = " ON", .spoken = "on",
                 .function = own(NO, false, false, act_nothing, prgm_nothing)},
     .second = {.name = "HELP", .ascii = "HELP", .face = " HELP", .spoken = "help",
                .function = own(NO, false, false, act_help, prgm_nothing)}},
    {.id = BUTTON_2NDF, .keycode = 42,
     .primary = {.name = "2ndF", .ascii = "2ndF", .face = "  f", .spoken = "second function",
                 .function = own(BOTH, false, true, act_nothing, prgm_nothing)},
     .second = {.name = "RAN#", .ascii = "RAN#", .face = " RAN#", .spoken = "random number",
                .function = fn(BOTH, REC_F, THEN_NEW, act_random, THEN_NEW)}},
    {.id = BUTTON_PR, .keycode = 43,
     .primary = {.name = "P/R", .ascii = "P/R", .face = " P/R", .spoken = "program mode",
                 .function = own(NO, false, true, act_program_mode, prgm_leave)},
     .second = {.name = "MEM", .ascii = "MEM", .face = " MEM", .spoken = "program listing",
                .function = own(NO, false, true, act_listing, prgm_listing)}},
    {.id = BUTTON_STO, .keycode = 44,
     .primary = {.name = "STO", .ascii = "STO", .face = " STO", .spoken = "store",
                 .function = own(NO, true, false, act_nothing, prgm_nothing, true)},
     .second = {.name = "INT", .ascii = "INT", .face = " INT", .spoken = "integer part",
                .function = fn(NO, REC_F, THEN_LIFT, act_integer, THEN_NEW)}},
    {.id = BUTTON_RCL, .keycode = 45,
     .primary = {.name = "RCL", .ascii = "RCL", .face = " RCL", .spoken = "recall",
                 .function = own(NO, true, false, act_nothing, prgm_nothing, true)},
     .second = {.name = "FRC", .ascii = "FRC", .face = " FRC", .spoken = "fraction part",
                .function = fn(NO, REC_F, THEN_LIFT, act_fraction, THEN_NEW)}},
    lower_half_of(ENTER_ROW),
    {.id = BUTTON_0, .keycode = 0,
     .primary = {.name = "0", .ascii = "0", .face = "  0", .spoken = "zero", .function = digit()},
     .second = {.name = "x", .ascii = "mean", .face = "  x", .spoken = "mean",
                .function = fn(NO, REC_F, THEN_KEEP, act_mean, THEN_ENTER)}},
    {.id = BUTTON_POINT, .keycode = 48,
     .primary = {.name = ".", .ascii = ".", .face = "  .", .spoken = "decimal point", .function = own(BOTH, false, true, act_point, prgm_point)},
     .second = {.name = "s", .ascii = "s", .face = "  s", .spoken = "standard deviation",
                .function = fn(BOTH, REC_F, THEN_KEEP, act_std_dev, THEN_ENTER)}},
    {.id = BUTTON_SIGMA_PLUS, .keycode = 49,
     .primary = {.name = "\xE4+", .ascii = "Sum+", .face = " \xE4+", .spoken = "sigma plus",
                 .function = fn(BOTH, REC, THEN_ENTER, act_sigma_plus, THEN_ENTER)},
     .second = {.name = "\xE4-", .ascii = "Sum-", .face = " \xE4-", .spoken = "sigma minus",
                .function = fn(BOTH, REC_F, THEN_ENTER, act_sigma_minus, THEN_ENTER)}},
    {.id = BUTTON_ADD, .keycode = 40,
     .primary = {.name = "+", .ascii = "+", .face = "  +", .spoken = "add", .function = arith(act_add, STO_ADD)},
     .second = {.name = "\xAF" "DEG", .ascii = ">DEG", .face = " \x1A" "DEG", .spoken = "to degrees",
                .function = fn(RCL, REC_F, THEN_LIFT, act_to_degrees, THEN_NEW)}},
};

namespace {

// Row b must be button b, because button_plane, primary_name and second_name index the catalogue
// directly by ButtonId.
constexpr bool rows_in_place()
{
    // Row 0 is included, so it must hold BUTTON_NONE.
    for (int b = 0; b <= BUTTON_COUNT; ++b)
        if (button_catalogue[b].id != b) return false;
    return true;
}
// A row inserted, dropped or moved out of ButtonId order stops the build here.
static_assert(rows_in_place(), "row b of the catalogue is button b");

// A digit button has its digit; ENTER, both halves, the upper half's code;
// any other button 10 x face row + face column, the tenth column as 0.
constexpr int keycode_rule(ButtonId b)
{
    // The expected code is computed from the button's place and primary name, not read from the
    // row, so a mistyped keycode shows up as a mismatch.
    const char* name = button_catalogue[b].primary.name;
    // A primary name of one character from 0 to 9 marks a digit button, whose code is that digit.
    // BUTTON_7 gets 7, and BUTTON_0 gets 0.
    if (name[0] >= '0' && name[0] <= '9' && name[1] == 0) return name[0] - '0';
    // The lower half is ranked at the upper half's place: id 26 gives row 3, column 6, and so code
    // 36, not the 46 of its own place.
    if (b == BUTTON_ENTER_LOWER) b = BUTTON_ENTER;
    // The % 10 turns column 10 into 0. BUTTON_DIVIDE (id 10) is row 1, column 10, and gets 10;
    // BUTTON_SQRT (id 1) gets 11; BUTTON_ADD (id 40) is row 4, column 10, and gets 40.
    return 10 * button_face_row(b) + button_face_col(b) % 10;
}

constexpr bool keycodes_follow_the_rule()
{
    // Row 0 is skipped. The bound makes every code a valid index into keycode_buttons; the highest
    // code is 49, for BUTTON_SIGMA_PLUS.
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        if (button_catalogue[b].keycode != keycode_rule(button_catalogue[b].id) || button_catalogue[b].keycode >= KEYCODE_COUNT) return false;
    return true;
}
// Every keycode written by hand in the catalogue must match the rule, or the build fails.
static_assert(keycodes_follow_the_rule());
// The header's prefix constants, kept for code that needs them as constants, must name the same
// codes as their rows.
static_assert(button_catalogue[BUTTON_2NDF].keycode == KEYCODE_2NDF);
static_assert(button_catalogue[BUTTON_GTO].keycode == KEYCODE_GTO);
static_assert(button_catalogue[BUTTON_STO].keycode == KEYCODE_STO);
static_assert(button_catalogue[BUTTON_RCL].keycode == KEYCODE_RCL);

// Short enough for a cell of the --help chart, and one word of a script.
constexpr bool fits_as_ascii_name(const char* text)
{
    // The loop counts characters as it checks them, so n ends as the length when every character
    // passes.
    int n = 0;
    // Any character at or below space, or above tilde, fails. With signed char, the code page 437
    // bytes above 0x7F are negative and fail the first test; with unsigned char they fail the
    // second.
    for (; text[n]; ++n)
        if (text[n] <= ' ' || text[n] > '~') return false;
    // Lengths 1 to 5 pass; a name of no characters fails, as does one of six or more.
    return n >= 1 && n <= 5;
}

constexpr bool ascii_names_fit()
{
    // Row 0 is skipped; both planes of every button are checked.
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        if (!fits_as_ascii_name(button_catalogue[b].primary.ascii) || !fits_as_ascii_name(button_catalogue[b].second.ascii))
            return false;
    return true;
}
// A longer name, or one with a blank or non-ASCII character, stops the build.
static_assert(ascii_names_fit());

// The lower half of ENTER also answers to the code of its own place (46).
constexpr int KEYCODE_ENTER_LOWER_PLACE = 10 * button_face_row(BUTTON_ENTER_LOWER) + button_face_col(BUTTON_ENTER_LOWER);

// The reverse map, from program code to button, is built at compile time. Any code that no row has
// stays 0, which is BUTTON_NONE, from the value-initialized array.
constexpr std::array<ButtonId, KEYCODE_COUNT> keycode_buttons = [] {
    std::array<ButtonId, KEYCODE_COUNT> out{};
    // Running downward means a lower id is written last on a shared code: code 36 ends as
    // BUTTON_ENTER, id 26, rather than id 36.
    for (int b = BUTTON_COUNT; b >= 1; --b) out[button_catalogue[b].keycode] = button_of_number(b);  // lowest id wins
    // This is written after the loop so the lower half also answers to 46. No row has keycode 46:
    // the rule yields 46 only for id 36, which takes 36, so no button is overwritten.
    out[KEYCODE_ENTER_LOWER_PLACE] = BUTTON_ENTER_LOWER;
    return out;
}();

}  // namespace

// Copies each row's keycode into an array, indexed by ButtonId, at compile time.
constexpr std::array<int16_t, BUTTON_COUNT + 1> button_keycode = [] {
    std::array<int16_t, BUTTON_COUNT + 1> out{};
    for (int b = 0; b <= BUTTON_COUNT; ++b) out[b] = button_catalogue[b].keycode;
    return out;
}();

// Codes below 0 or from 58 up return BUTTON_NONE before any indexing. In range, 11 gives
// BUTTON_SQRT, 36 gives BUTTON_ENTER, 46 gives BUTTON_ENTER_LOWER, and 50, which no row has, gives
// BUTTON_NONE.
ButtonId button_of_keycode(int keycode)
{
    if (keycode < 0 || keycode >= KEYCODE_COUNT) return BUTTON_NONE;
    return keycode_buttons[keycode];
}
