/*
 * Runs the stored program one row at a time by passing each non-blank field of the current row,
 * read as a keycode, through the ordinary button dispatch. A file-level flag tells jumps and other
 * presses that they happen inside a step. A jump inside a step sets the pointer one short of its
 * target and sets jump_taken, which stops the row's remaining fields; the step's own advance then
 * lands on the target. Row 0 is never run, and a pointer that comes back to it ends the run in
 * EXEC mode. The PSE pause is timed against a start second kept in the state.
 */
#include "engine/execution.h"

#include <cctype>

#include "engine/buttons.h"
#include "engine/dispatch.h"
#include "engine/machine.h"
#include "engine/outcome_building.h"
#include "engine/program_memory.h"

namespace {

bool inside_step = false;

bool is_blank_field(const char* field) { return field[0] == ' ' && field[1] == ' ' && field[2] == '\0'; }

}  // namespace

int field_number(const char* field)
{
    const char* p = field;
    while (*p == ' ' || *p == '\t') ++p;
    int sign = 1;
    if (*p == '+' || *p == '-') sign = *p++ == '-' ? -1 : 1;
    int value = 0;
    // At most four digits are read after leading blanks and one sign, so a field with no digits,
    // such as "  ", gives 0.
    for (int n = 0; n < 4 && std::isdigit(static_cast<unsigned char>(*p)); ++n, ++p) value = value * 10 + (*p - '0');
    return sign * value;
}

bool step_executing() { return inside_step; }

PressOutcome run_program_step()
{
    PressOutcome out;
    OutcomeOpened opened(&out);
    // An out-of-range pointer is reset to 0, and a pointer on row 0 starts at row 1, so row 0 is
    // never executed.
    if (calc.cur_row < 0 || calc.cur_row >= PROGRAM_ROWS) calc.cur_row = 0;
    if (calc.cur_row == 0) calc.cur_row = 1;

    inside_step = true;
    int row = calc.cur_row;
    for (int field = 0; field < 3; ++field) {
        if (is_blank_field(program_rows[row][field])) continue;
        dispatch_button(button_of_keycode(field_number(program_rows[row][field])));
        if (calc.jump_taken) {
            calc.jump_taken = 0;
            break;
        }
    }
    inside_step = false;

    ++calc.cur_row;
    if (calc.cur_row >= PROGRAM_ROWS) calc.cur_row = 0;
    note_refresh();
    return out;
}

PressOutcome continue_run()
{
    PressOutcome out;
    OutcomeOpened opened(&out);
    run_program_step();
    if (calc.cur_row == 0) {
        calc.calc_mode = MODE_EXEC;
        note_status();
    }
    return out;
}

void start_pause_clock(uint32_t now_seconds) { calc.pause_start = static_cast<int32_t>(now_seconds); }

uint32_t pause_seconds_left(uint32_t now_seconds)
{
    constexpr uint32_t PAUSE_SECONDS = 2;
    // The unsigned subtraction stays right across a wrap of the clock: a start of 4294967295 and a
    // now of 1 give an elapsed count of 2.
    uint32_t elapsed = now_seconds - static_cast<uint32_t>(calc.pause_start);
    return elapsed >= PAUSE_SECONDS ? 0 : PAUSE_SECONDS - elapsed;
}

void end_pause_if_over(uint32_t now_seconds)
{
    if (pause_seconds_left(now_seconds) == 0) calc.pause_active = 0;
}

void jump_to_row_target()
{
    int target = clamp_program_row(field_number(program_rows[clamp_program_row(calc.cur_row)][2]));
    if (inside_step) {
        // A target of 0 gives -1 here; the advance then makes it 0, and continue_run ends the run.
        calc.cur_row = static_cast<int16_t>(target - 1);  // the step's advance adds the 1 back
        calc.jump_taken = 1;
    } else if (target == 0) {
        // GTO pressed during a run, between steps: jump as a step would.
        calc.cur_row = 0;
        calc.calc_mode = MODE_EXEC;
    } else {
        calc.cur_row = static_cast<int16_t>(target);
    }
}

void skip_next_row()
{
    // When called inside a step, the increment and the step's advance together move the pointer
    // two rows: with last_row 6, a test on row 4 goes on to row 6, while one on row 5 ends the
    // run.
    if (calc.cur_row + 2 > calc.last_row) {
        calc.cur_row = 0;
        calc.calc_mode = MODE_EXEC;
    } else {
        ++calc.cur_row;
    }
}
