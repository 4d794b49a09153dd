// What a function of a button does; the catalogue gives each button two.
#pragma once
#include <cstdint>

#include "engine/calc_state.h"

enum Cancels : uint8_t {
    CANCEL_NONE,  // a pending STO or RCL survives
    CANCEL_BOTH,
    CANCEL_RCL,   // the arithmetic keys: a pending STO chooses its arithmetic
};

// Flag result after the function has acted.
enum Then : uint8_t {
    THEN_KEEP,
    THEN_NEW,       // replace_x := 0, lift_pending := 1
    THEN_LIFT,      // lift_pending := 1
    THEN_ENTER,     // replace_x := 1, lift_pending := 0
    THEN_RUN_LIFT,  // the tests: lift in RUN mode, keep in EXEC mode
};

// How PRGM mode treats the function.
enum Recording : uint8_t {
    REC,        // a row with the key alone
    REC_F,      // a row 42 k: the second function
    REC_DIGIT,  // record_digit_key
    REC_OP,     // record_operator_key
    REC_ENTER,  // a row 36, then replace_x := 1
    REC_NONE,   // not recorded: prgm() does what PRGM mode does instead
};

// An action returns false when it refused its argument (error shown).
using Action = bool (*)();

struct ButtonFunction {
    Cancels cancels;
    uint8_t exp;          // complete a pending exponent first (acting modes)
    uint8_t exp_always;   // ... and in PRGM mode too
    uint8_t refresh;      // 0: the press only logs
    Recording recording;
    Then prgm_then;       // flag result after recording
    Action act;           // EXEC and RUN modes
    Then then;
    void (*prgm)();       // PRGM mode, for REC_NONE
    StoOp op;             // arithmetic key: STO arithmetic it stands for
};
