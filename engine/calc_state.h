// The working state of the calculator: one plain record that every part
// of the program reads and writes directly, as the live machine's `calc`
// (machine.h).
#pragma once
#include <cstdint>

enum CalcMode : int16_t { MODE_EXEC = 0, MODE_PRGM = 1, MODE_RUN = 2 };
enum AngleMode : int16_t { ANGLE_DEG = 0, ANGLE_RAD = 1, ANGLE_GRD = 2 };
enum DisplayFormat : int16_t { FORMAT_FIX = 0, FORMAT_SCI = 1, FORMAT_ENG = 2 };
// The arithmetic a pending STO applies to the register; STO_PLAIN only stores.
enum StoOp : int16_t { STO_PLAIN = 0, STO_ADD = 1, STO_SUBTRACT = 2, STO_MULTIPLY = 3, STO_DIVIDE = 4 };

constexpr int PROGRAM_TITLE_SIZE = 60;  // 59 characters and the terminator

struct CalcState {
    // stack, LastX, registers
    double x, y, z, t, last_x;
    double reg[10];

    // program pointer and title
    char program_title[PROGRAM_TITLE_SIZE];
    int16_t cur_row;
    int16_t last_row;
    int16_t gto_record_digits;
    int16_t gto_jump_digits;
    int16_t gto_first_digit;

    // modes
    AngleMode angle_mode;
    DisplayFormat display_format;
    int16_t display_digits;
    CalcMode calc_mode;

    // number entry
    int16_t entry_digit_count;
    int16_t entry_decimals;
    int16_t entry_exponent;
    uint8_t entry_has_point;
    uint8_t exponent_entry;
    uint8_t replace_x;
    uint8_t lift_pending;

    // pending keys and one-shot requests
    uint8_t shift;
    uint8_t sto_pending;
    uint8_t rcl_pending;
    StoOp sto_op;
    uint8_t format_pending;
    uint8_t show_as_typed;
    uint8_t show_mantissa;
    uint8_t jump_taken;
    uint8_t pause_active;
    int32_t pause_start;

    bool operator==(const CalcState&) const = default;
};

extern const char angle_mode_names[3][4];
extern const char display_format_names[3][4];
extern const char calc_mode_names[3][5];

// Every field at its start-up value.
CalcState initial_calc_state();
// Puts the live calculator's fields back to their start-up values (tests
// call it before each case).
void reset_calc_state();
