/*
 * Picks which waiting key takes a digit from the pending flags in calc, with one priority in PRGM
 * mode and another in EXEC and RUN, and then either acts on the digit or records it as a program
 * row. Completing STO or RCL also sets lift_pending, and GTO takes its two digits over two calls,
 * keeping the first in gto_first_digit. pending_key reports the same choice for the display
 * without changing any state.
 */
#include "engine/pending_key.h"

#include <algorithm>

#include "engine/buttons.h"
#include "engine/number_entry.h"
#include "engine/program_editing.h"
#include "engine/stack.h"

namespace {

constexpr int16_t EXPONENT_DIGITS = 3;  // the exponent keeps the last three typed

// The arithmetic key each STO arithmetic was chosen with, by StoOp.
constexpr ButtonId sto_arithmetic_buttons[] = {BUTTON_NONE, BUTTON_ADD, BUTTON_SUBTRACT, BUTTON_MULTIPLY,
                                               BUTTON_DIVIDE};
// Indexed through format_index, so display_format 0, 1, 2 picks FIX, SCI, ENG and any other value
// is clamped to the nearest end.
constexpr ButtonId format_buttons[] = {BUTTON_7, BUTTON_8, BUTTON_9};  // FIX, SCI, ENG

int format_index(const CalcState& s) { return std::clamp<int>(s.display_format, 0, 2); }

// STO with an arithmetic chosen is a kind of its own, so its recorded row carries the arithmetic
// key as a prefix.
PendingKind sto_kind(const CalcState& s) { return s.sto_op != STO_PLAIN ? PENDING_STO_ARITHMETIC : PENDING_STO; }

// EXEC and RUN modes; the first that waits takes the digit.
PendingKind acting_kind(const CalcState& s)
{
    // The order is the priority: with STO and an exponent both waiting, the digit is stored and
    // exponent entry stays open.
    if (s.sto_pending) return sto_kind(s);
    if (s.rcl_pending) return PENDING_RCL;
    if (s.gto_jump_digits > 0) return PENDING_GTO_JUMP;
    if (s.exponent_entry) return PENDING_EXPONENT;
    if (s.format_pending) return PENDING_FORMAT;
    return PENDING_NONE;
}

// PRGM mode: FIX/SCI/ENG before all, no exponent, a recorded GTO last.
PendingKind recording_kind(const CalcState& s)
{
    if (s.format_pending) return PENDING_FORMAT;
    if (s.sto_pending) return sto_kind(s);
    if (s.rcl_pending) return PENDING_RCL;
    if (s.gto_jump_digits > 0) return PENDING_GTO_JUMP;
    if (s.gto_record_digits > 0) return PENDING_GTO_RECORD;
    return PENDING_NONE;
}

PendingKind waiting_kind(const CalcState& s)
{
    return s.calc_mode == MODE_PRGM ? recording_kind(s) : acting_kind(s);
}

// STO and RCL completed: the next digit starts a new number.
void end_register_key(unsigned which)
{
    end_pending(which);
    calc.lift_pending = 1;
}

void take_gto_jump_digit(int digit)
{
    // gto_jump_digits counts the digits still to come: at 2 the digit is kept as the tens, at 1 it
    // completes the target, so GTO 4 then 7 puts the pointer on row 47, always within 0..99.
    if (calc.gto_jump_digits == 2) {
        calc.gto_first_digit = static_cast<int16_t>(digit);
        calc.gto_jump_digits = 1;
    } else {
        calc.cur_row = static_cast<int16_t>(10 * calc.gto_first_digit + digit);
        end_pending(ENDS_GTO_JUMP);
    }
}

void act_on_digit(PendingKind kind, int digit)
{
    switch (kind) {
    case PENDING_STO:
    case PENDING_STO_ARITHMETIC:
        store_register(digit);
        // Clearing both flags for a plain STO as well leaves sto_op at STO_PLAIN for the next STO.
        end_register_key(ENDS_STO | ENDS_STO_ARITHMETIC);
        break;
    case PENDING_RCL:
        recall_register(digit);
        end_register_key(ENDS_RCL);
        break;
    case PENDING_GTO_JUMP: take_gto_jump_digit(digit); break;
    // No end_pending here: exponent entry stays open through its digits.
    case PENDING_EXPONENT: enter_exponent_digit(static_cast<int16_t>(digit)); break;
    case PENDING_FORMAT:
        calc.display_digits = static_cast<int16_t>(digit);
        end_pending(ENDS_FORMAT);
        break;
    case PENDING_GTO_RECORD:  // only PRGM mode waits for it
    case PENDING_NONE:
        enter_mantissa_digit(digit);
        // Asks the next refresh to show the entry as typed; note_refresh clears the request once
        // the picture is taken.
        calc.show_as_typed = 1;
        break;
    }
}

int16_t keycode_of(ButtonId button) { return button_keycode[button]; }

void record_digit(PendingKind kind, int digit)
{
    int16_t k = static_cast<int16_t>(digit);
    switch (kind) {
    case PENDING_FORMAT:
        // A format row is 2ndF, the key of FIX, SCI or ENG, then the digit: SCI 4 records 2ndF,
        // the keycode of BUTTON_8 and 4.
        record_program_step(KEYCODE_2NDF, keycode_of(format_buttons[format_index(calc)]), k);
        end_pending(ENDS_FORMAT);
        break;
    case PENDING_STO:
        record_program_step(0, KEYCODE_STO, k);
        end_register_key(ENDS_STO);
        break;
    case PENDING_STO_ARITHMETIC:
        // The clamp keeps the table read in bounds, and the row's second prefix is the keycode of
        // the arithmetic key chosen.
        record_program_step(KEYCODE_STO, keycode_of(sto_arithmetic_buttons[std::clamp<int>(calc.sto_op, STO_ADD, STO_DIVIDE)]), k);
        end_register_key(ENDS_STO | ENDS_STO_ARITHMETIC);
        break;
    case PENDING_RCL:
        record_program_step(0, KEYCODE_RCL, k);
        end_register_key(ENDS_RCL);
        break;
    // A positioning GTO . nn moves the pointer here just as in EXEC mode and records nothing.
    case PENDING_GTO_JUMP: take_gto_jump_digit(digit); break;
    case PENDING_GTO_RECORD: record_gto_digit(k); break;
    case PENDING_EXPONENT:  // only the acting modes wait for it
    // With nothing waiting, the digit is a row of its own with both prefixes blank.
    case PENDING_NONE: record_program_step(0, 0, k); break;
    }
}

}  // namespace

PendingKey pending_key(const CalcState& state)
{
    // The same choice route_digit makes, so what is shown as pending is what the next digit
    // completes.
    PendingKind kind = waiting_kind(state);
    switch (kind) {
    case PENDING_STO:
    case PENDING_STO_ARITHMETIC: return {kind, 1, false, "STO"};
    case PENDING_RCL: return {kind, 1, false, "RCL"};
    // The count shown falls from 2 to 1 once the first digit is in.
    case PENDING_GTO_JUMP: return {kind, state.gto_jump_digits, false, "GTO"};
    case PENDING_GTO_RECORD: return {kind, state.gto_record_digits, false, "GTO"};
    case PENDING_EXPONENT: return {kind, EXPONENT_DIGITS, true, "EEX"};
    case PENDING_FORMAT: return {kind, 1, false, display_format_names[format_index(state)]};
    case PENDING_NONE: break;
    }
    return {};
}

void route_digit(int digit)
{
    PendingKind kind = waiting_kind(calc);
    // The mode picks both the priority, inside waiting_kind, and whether the digit acts or is
    // recorded.
    if (calc.calc_mode == MODE_PRGM)
        record_digit(kind, digit);
    else
        act_on_digit(kind, digit);
}
