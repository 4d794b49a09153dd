// Which pending key takes the next digit: the order of the acting modes and
// of PRGM mode, and what ends each pending key.
#include <gtest/gtest.h>

#include <string>

#include "engine/calc_state.h"
#include "engine/number_entry.h"
#include "engine/pending_key.h"
#include "engine/program_memory.h"
#include "tests/engine_fixture.h"

namespace {

class PendingKeyTest : public EngineTest {};

struct Waits {
    PendingKind kind;
    int digits;
};

std::string described(const PendingKey& key)
{
    return std::to_string(key.kind) + "/" + std::to_string(key.digits);
}

std::string described(Waits w) { return std::to_string(w.kind) + "/" + std::to_string(w.digits); }

std::string fields(int row)
{
    return std::string(program_rows[row][0]) + "|" + program_rows[row][1] + "|" + program_rows[row][2];
}

// The flags as a sequence of presses leaves them; several at once to show
// which one the digit goes to.
struct Flags {
    bool sto = false;
    StoOp sto_op = STO_PLAIN;
    bool rcl = false;
    int16_t gto_jump = 0;
    int16_t gto_record = 0;
    bool exponent = false;
    bool format = false;
};

void set_flags(const Flags& f, CalcMode mode)
{
    calc.calc_mode = mode;
    calc.sto_pending = f.sto;
    calc.sto_op = f.sto_op;
    calc.rcl_pending = f.rcl;
    calc.gto_jump_digits = f.gto_jump;
    calc.gto_record_digits = f.gto_record;
    calc.exponent_entry = f.exponent;
    calc.format_pending = f.format;
}

// Acting: STO, RCL, GTO (two digits, then one), the exponent, FIX/SCI/ENG.
// Recording: FIX/SCI/ENG, STO (with or without arithmetic), RCL, GTO .,
// a recorded GTO; the exponent is not among them.
TEST_F(PendingKeyTest, EachModeHasItsOrder)
{
    const struct {
        const char* what;
        Flags flags;
        Waits acting;
        Waits recording;
    } cases[] = {
        {"nothing", {}, {PENDING_NONE, 0}, {PENDING_NONE, 0}},
        {"STO", {.sto = true}, {PENDING_STO, 1}, {PENDING_STO, 1}},
        {"STO +", {.sto = true, .sto_op = STO_ADD}, {PENDING_STO_ARITHMETIC, 1}, {PENDING_STO_ARITHMETIC, 1}},
        {"RCL", {.rcl = true}, {PENDING_RCL, 1}, {PENDING_RCL, 1}},
        {"GTO", {.gto_jump = 2}, {PENDING_GTO_JUMP, 2}, {PENDING_GTO_JUMP, 2}},
        {"GTO n", {.gto_jump = 1}, {PENDING_GTO_JUMP, 1}, {PENDING_GTO_JUMP, 1}},
        {"EEX", {.exponent = true}, {PENDING_EXPONENT, 3}, {PENDING_NONE, 0}},
        {"FIX", {.format = true}, {PENDING_FORMAT, 1}, {PENDING_FORMAT, 1}},
        {"recorded GTO", {.gto_record = 2}, {PENDING_NONE, 0}, {PENDING_GTO_RECORD, 2}},
        {"recorded GTO n", {.gto_record = 1}, {PENDING_NONE, 0}, {PENDING_GTO_RECORD, 1}},
        {"FIX STO", {.sto = true, .format = true}, {PENDING_STO, 1}, {PENDING_FORMAT, 1}},
        {"FIX STO +", {.sto = true, .sto_op = STO_MULTIPLY, .format = true}, {PENDING_STO_ARITHMETIC, 1}, {PENDING_FORMAT, 1}},
        {"FIX RCL", {.rcl = true, .format = true}, {PENDING_RCL, 1}, {PENDING_FORMAT, 1}},
        {"FIX GTO", {.gto_jump = 2, .format = true}, {PENDING_GTO_JUMP, 2}, {PENDING_FORMAT, 1}},
        {"FIX EEX", {.exponent = true, .format = true}, {PENDING_EXPONENT, 3}, {PENDING_FORMAT, 1}},
        {"GTO EEX", {.gto_jump = 2, .exponent = true}, {PENDING_GTO_JUMP, 2}, {PENDING_GTO_JUMP, 2}},
        {"STO EEX", {.sto = true, .exponent = true}, {PENDING_STO, 1}, {PENDING_STO, 1}},
        {"RCL EEX", {.rcl = true, .exponent = true}, {PENDING_RCL, 1}, {PENDING_RCL, 1}},
        {"STO GTO", {.sto = true, .gto_jump = 1}, {PENDING_STO, 1}, {PENDING_STO, 1}},
        {"RCL GTO", {.rcl = true, .gto_jump = 2}, {PENDING_RCL, 1}, {PENDING_RCL, 1}},
        {"GTO . after GTO", {.gto_jump = 2, .gto_record = 2}, {PENDING_GTO_JUMP, 2}, {PENDING_GTO_JUMP, 2}},
        {"RCL recorded GTO", {.rcl = true, .gto_record = 1}, {PENDING_RCL, 1}, {PENDING_RCL, 1}},
    };
    for (const auto& c : cases) {
        for (CalcMode mode : {MODE_EXEC, MODE_RUN}) {
            set_flags(c.flags, mode);
            EXPECT_EQ(described(pending_key(calc)), described(c.acting)) << c.what << " in mode " << mode;
        }
        set_flags(c.flags, MODE_PRGM);
        EXPECT_EQ(described(pending_key(calc)), described(c.recording)) << c.what << " in PRGM mode";
    }
}

// mero -e names the key in its messages; only the exponent takes fewer
// digits than it keeps, and a sign.
TEST_F(PendingKeyTest, NamesAndOpenEnds)
{
    const struct {
        Flags flags;
        CalcMode mode;
        DisplayFormat format;
        const char* name;
        bool open_ended;
    } cases[] = {
        {{.sto = true, .sto_op = STO_DIVIDE}, MODE_EXEC, FORMAT_FIX, "STO", false},
        {{.rcl = true}, MODE_RUN, FORMAT_FIX, "RCL", false},
        {{.gto_jump = 2}, MODE_PRGM, FORMAT_FIX, "GTO", false},
        {{.gto_record = 1}, MODE_PRGM, FORMAT_FIX, "GTO", false},
        {{.exponent = true}, MODE_EXEC, FORMAT_FIX, "EEX", true},
        {{.format = true}, MODE_EXEC, FORMAT_FIX, "FIX", false},
        {{.format = true}, MODE_PRGM, FORMAT_SCI, "SCI", false},
        {{.format = true}, MODE_RUN, FORMAT_ENG, "ENG", false},
    };
    for (const auto& c : cases) {
        set_flags(c.flags, c.mode);
        calc.display_format = c.format;
        PendingKey key = pending_key(calc);
        EXPECT_STREQ(key.name, c.name);
        EXPECT_EQ(key.open_ended, c.open_ended) << c.name;
    }
}

// The same keys do different things by mode: FIX STO 5 stores into R5 and
// leaves FIX waiting in EXEC mode, and records FIX 5 leaving STO waiting in
// PRGM mode.
TEST_F(PendingKeyTest, FixThenStoByMode)
{
    press("7 f 7 S 5 3");
    EXPECT_EQ(calc.reg[5], 7);
    EXPECT_EQ(calc.display_digits, 3);
    EXPECT_EQ(calc.x, 7);

    SetUp();
    press("P/R f 7 S 5 3");
    EXPECT_EQ(fields(1), "42|7|5");
    EXPECT_EQ(fields(2), "  |44|3");
    EXPECT_EQ(calc.display_digits, 9);
    EXPECT_EQ(calc.reg[5], 0);
}

// A digit typed after EEX goes to the exponent even while FIX waits; FIX
// takes the first digit once ENTER has ended the exponent.
TEST_F(PendingKeyTest, ExponentBeforeFormat)
{
    press("2 E f 7 4 ENTER 3");
    EXPECT_EQ(calc.x, 20000);
    EXPECT_EQ(calc.y, 20000);
    EXPECT_EQ(calc.display_digits, 3);
}

// The design's table of what ends each pending key, and what does not.
TEST_F(PendingKeyTest, WhatEndsEachKey)
{
    const struct {
        const char* keys;
        Waits after;
        bool shift = false;
    } cases[] = {
        // STO: STO again, RCL, its digit, a function that cancels both
        {"S", {PENDING_STO, 1}},
        {"S S", {PENDING_NONE, 0}},
        {"S R", {PENDING_RCL, 1}},
        {"S 5", {PENDING_NONE, 0}},
        {"S SIN", {PENDING_NONE, 0}},
        {"S E", {PENDING_EXPONENT, 3}},
        {"S f", {PENDING_NONE, 0}, true},
        {"S +", {PENDING_STO_ARITHMETIC, 1}},
        // the keys of second functions: [ and ] keep it, as a click on the
        // INT or FRC label does; !, L, P and ~ end it, as their functions do
        {"S [", {PENDING_STO, 1}},
        {"S ]", {PENDING_STO, 1}},
        {"S INT", {PENDING_STO, 1}},
        {"S FRC", {PENDING_STO, 1}},
        {"S !", {PENDING_NONE, 0}},
        {"S L", {PENDING_NONE, 0}},
        {"S P", {PENDING_NONE, 0}},
        {"S ~", {PENDING_NONE, 0}},
        // RCL: RCL again, STO, its digit, a function that cancels both or RCL
        {"R", {PENDING_RCL, 1}},
        {"R R", {PENDING_NONE, 0}},
        {"R S", {PENDING_STO, 1}},
        {"R 5", {PENDING_NONE, 0}},
        {"R SIN", {PENDING_NONE, 0}},
        {"R +", {PENDING_NONE, 0}},
        {"R [", {PENDING_RCL, 1}},
        {"R ]", {PENDING_RCL, 1}},
        {"R !", {PENDING_NONE, 0}},
        {"R L", {PENDING_NONE, 0}},
        {"R P", {PENDING_NONE, 0}},
        {"R ~", {PENDING_NONE, 0}},
        // STO arithmetic: the register digit, the next STO
        {"S + 5", {PENDING_NONE, 0}},
        {"S + S S", {PENDING_STO, 1}},
        // FIX: its digit, unless STO, RCL, GTO or the exponent takes it; PREFX
        {"f 7", {PENDING_FORMAT, 1}},
        {"f 7 4", {PENDING_NONE, 0}},
        {"f 7 f CLx", {PENDING_NONE, 0}},
        {"f 7 SIN", {PENDING_FORMAT, 1}},
        {"f 7 S 5", {PENDING_FORMAT, 1}},
        {"f 7 R 5", {PENDING_FORMAT, 1}},
        {"f 7 G 1 2", {PENDING_FORMAT, 1}},
        {"f 7 E 5 ENTER", {PENDING_FORMAT, 1}},
        // GTO in EXEC mode: the second digit, nothing else
        {"G", {PENDING_GTO_JUMP, 2}},
        {"G 1", {PENDING_GTO_JUMP, 1}},
        {"G 1 2", {PENDING_NONE, 0}},
        {"G SIN", {PENDING_GTO_JUMP, 2}},
        {"G f CLx", {PENDING_GTO_JUMP, 2}},
        {"G S 5", {PENDING_GTO_JUMP, 2}},
        // GTO in PRGM mode: its digits; "." makes it a positioning GTO; P/R
        // does not end it
        {"P/R G", {PENDING_GTO_RECORD, 2}},
        {"P/R G 1", {PENDING_GTO_RECORD, 1}},
        {"P/R G 1 2", {PENDING_NONE, 0}},
        {"P/R G SIN", {PENDING_GTO_RECORD, 2}},
        {"P/R G .", {PENDING_GTO_JUMP, 2}},
        {"P/R G . 2 5", {PENDING_NONE, 0}},
        {"P/R G P/R", {PENDING_NONE, 0}},
        {"P/R G P/R P/R", {PENDING_GTO_RECORD, 2}},
        // the exponent: a function that completes it, "."; not CHS or RAD;
        // PRGM mode gives it no digits
        {"E", {PENDING_EXPONENT, 3}},
        {"E 5 SIN", {PENDING_NONE, 0}},
        {"E 5 .", {PENDING_NONE, 0}},
        {"E 5 C", {PENDING_EXPONENT, 3}},
        {"E 5 f 5", {PENDING_EXPONENT, 3}},
        {"E 5 S", {PENDING_STO, 1}},
        {"E 5 P/R", {PENDING_NONE, 0}},
        // 2ndF: the second function it gives, or a key that clears it
        {"f", {PENDING_NONE, 0}, true},
        {"f f", {PENDING_NONE, 0}},
        {"f S", {PENDING_STO, 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.keys);
        EXPECT_EQ(described(pending_key(calc)), described(c.after)) << c.keys;
        EXPECT_EQ(calc.shift != 0, c.shift) << c.keys;
    }
}

// Under a pending STO, INT acts on X and the register digit stores its
// result.
TEST_F(PendingKeyTest, IntUnderAPendingStoActsThenStores)
{
    for (const char* keys : {"7 . 5 S [ 5", "7 . 5 S INT 5"}) {
        SetUp();
        press(keys);
        EXPECT_EQ(calc.x, 7) << keys;
        EXPECT_EQ(calc.reg[5], 7) << keys;
    }
}

// A number from outside the keys (a paste, mero -e) ends every pending key
// and 2ndF.
TEST_F(PendingKeyTest, WholeNumberEndsEveryKey)
{
    set_flags({.sto = true, .sto_op = STO_SUBTRACT, .rcl = true, .gto_jump = 1, .gto_record = 2, .format = true}, MODE_EXEC);
    calc.shift = 1;
    enter_whole_number(4);
    for (CalcMode mode : {MODE_EXEC, MODE_PRGM}) {
        calc.calc_mode = mode;
        EXPECT_EQ(pending_key(calc).kind, PENDING_NONE) << mode;
    }
    EXPECT_EQ(calc.sto_op, STO_PLAIN);
    EXPECT_EQ(calc.shift, 0);
}

}  // namespace
