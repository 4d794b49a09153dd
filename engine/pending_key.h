// Which pending key takes the next digit key, how many digits it takes and
// what ends it; and the one place the pending keys are ended.
#pragma once
#include <cstdint>

#include "engine/machine.h"

enum PendingKind : uint8_t {
    PENDING_NONE,            // the digit is typed (EXEC, RUN) or is a row of its own (PRGM)
    PENDING_STO,             // a register digit
    PENDING_STO_ARITHMETIC,  // a register digit, after ÷ × − + chose the arithmetic
    PENDING_RCL,             // a register digit
    PENDING_GTO_JUMP,        // two digits move the pointer: GTO in EXEC mode, GTO . in PRGM mode
    PENDING_GTO_RECORD,      // two digits complete a recorded GTO row
    PENDING_EXPONENT,        // EEX: digits roll through the exponent
    PENDING_FORMAT,          // FIX, SCI, ENG: one digit
};

struct PendingKey {
    PendingKind kind = PENDING_NONE;
    int16_t digits = 0;       // the digits still to come, or for the exponent the most it keeps
    bool open_ended = false;  // the exponent: its digits never end it, an operation or "." does,
                              // and CHS after them gives its sign
    const char* name = "";    // the key as the face names it: "STO", "GTO", "FIX", "EEX"...
};

// EXEC and RUN modes give the digit to STO, RCL, GTO, the exponent and
// FIX/SCI/ENG, the first that waits; PRGM mode to FIX/SCI/ENG, STO, RCL,
// GTO . and a recorded GTO, so FIX STO 5 stores into R5 but records FIX 5.
// 2ndF is not among them: it turns the digit key into its second function
// before the key is a digit.
PendingKey pending_key(const CalcState& state);

// A digit key pressed without 2ndF, in the mode calc is in: it completes
// the pending key, or is typed or recorded alone when none waits.
void route_digit(int digit);

// The pending keys, to be ended together.
enum PendingEnds : unsigned {
    ENDS_SHIFT = 1u << 0,
    ENDS_STO = 1u << 1,
    ENDS_STO_ARITHMETIC = 1u << 2,
    ENDS_RCL = 1u << 3,
    ENDS_FORMAT = 1u << 4,
    ENDS_GTO_JUMP = 1u << 5,
    ENDS_GTO_RECORD = 1u << 6,
    ENDS_STO_RCL = ENDS_STO | ENDS_RCL,                      // a function marked "both", 2ndF
    ENDS_PREFIXES = ENDS_STO | ENDS_RCL | ENDS_FORMAT,       // PREFX
    ENDS_ALL = (1u << 7) - 1,                                // a number from outside the keys
};

// Ends the pending keys named; a pending exponent is not among them, it
// must be finished or dropped.  Inline: most presses end something, and
// a constant set folds to plain stores.
inline void end_pending(unsigned which)
{
    if (which & ENDS_SHIFT) calc.shift = 0;
    if (which & ENDS_STO) calc.sto_pending = 0;
    if (which & ENDS_STO_ARITHMETIC) calc.sto_op = STO_PLAIN;
    if (which & ENDS_RCL) calc.rcl_pending = 0;
    if (which & ENDS_FORMAT) calc.format_pending = 0;
    if (which & ENDS_GTO_JUMP) calc.gto_jump_digits = 0;
    if (which & ENDS_GTO_RECORD) calc.gto_record_digits = 0;
}
