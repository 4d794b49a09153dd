#include "engine/program_editing.h"

#include <cstdio>
#include <cstring>

#include "engine/buttons.h"
#include "engine/execution.h"
#include "engine/pending_key.h"
#include "engine/machine.h"
#include "engine/program_memory.h"

namespace {

constexpr int LAST = PROGRAM_ROWS - 1;

void open_program_gap()
{
    for (int i = LAST; i > calc.cur_row; --i) std::memcpy(program_rows[i], program_rows[i - 1], sizeof program_rows[i]);
}

void write_field(int field, int16_t code, bool blank_when_zero)
{
    char text[8];
    if (blank_when_zero && code == 0)
        std::snprintf(text, sizeof text, "  ");
    else
        std::snprintf(text, sizeof text, "%d", code);
    set_program_field(machine.program, calc.cur_row, field, text);
}

// The row a first GTO digit made is a step; once the pointer has left the
// steps (SST wrapped to row 0, P/R, a clear, a positioning GTO) there is no
// such row to finish, and row 0 or a filler row must not be rewritten.
bool pointer_on_a_step() { return calc.cur_row >= 1 && calc.cur_row <= calc.last_row; }

}  // namespace

void record_program_step(int16_t prefix1, int16_t prefix2, int16_t keycode)
{
    if (calc.gto_record_digits == 1 && !pointer_on_a_step()) end_pending(ENDS_GTO_RECORD);
    bool rewrite = calc.gto_record_digits == 1;
    if (!rewrite) {
        // No room after the last row of the memory, whether the program is
        // full or the pointer stands on row 99 beyond its end; a GTO whose
        // first digit finds no room is given up.
        if (calc.last_row >= LAST || calc.cur_row >= LAST) {
            if (calc.gto_record_digits == 2) end_pending(ENDS_GTO_RECORD);
            return;
        }
        open_program_gap();
        ++calc.cur_row;
        ++calc.last_row;
        if (calc.cur_row > calc.last_row) calc.last_row = calc.cur_row;
    }
    write_field(0, prefix1, true);
    write_field(1, prefix2, true);
    write_field(2, keycode, false);
}

void record_gto_digit(int16_t digit)
{
    if (calc.gto_record_digits == 2) {
        record_program_step(0, KEYCODE_GTO, digit);
        if (calc.gto_record_digits == 2) calc.gto_record_digits = 1;
    } else if (pointer_on_a_step()) {
        // Another key may have rewritten the row since the first digit; only
        // its last digit can lead a two-digit target.
        int first = field_number(program_rows[calc.cur_row][2]) % 10;
        if (first < 0) first = -first;
        record_program_step(0, KEYCODE_GTO, static_cast<int16_t>(10 * first + digit));
        end_pending(ENDS_GTO_RECORD);
    } else {
        record_program_step(0, 0, digit);  // the row to finish is gone: a step of its own
    }
}

void record_operator_key(ButtonId button, StoOp op)
{
    if (calc.sto_pending)
        calc.sto_op = op;
    else
        record_program_step(0, 0, button_keycode[button]);
}

void delete_program_row()
{
    // Row 0 is the fixed top, and rows after the last are filler: neither
    // is a step that could be deleted.
    if (calc.cur_row <= 0 || calc.cur_row > calc.last_row) return;
    for (int a = calc.cur_row; a < LAST; ++a) std::memcpy(program_rows[a], program_rows[a + 1], sizeof program_rows[a]);
    set_filler_row(machine.program, LAST);
    if (calc.cur_row == calc.last_row) --calc.cur_row;
    --calc.last_row;
}

void step_pointer_forward()
{
    if (calc.cur_row == calc.last_row || calc.cur_row >= LAST)
        calc.cur_row = 0;
    else
        ++calc.cur_row;
}

void step_pointer_back()
{
    if (calc.cur_row <= 0)
        calc.cur_row = calc.last_row;
    else
        --calc.cur_row;
}
