#include "app/undo.h"

#include <cstring>

#include "engine/calc_state.h"
#include "engine/program_memory.h"

namespace {

struct Snapshot {
    CalcState calc;
    char rows[PROGRAM_ROWS][3][3];
};

// A ring: once full, the oldest step is forgotten.
Snapshot history[UNDO_DEPTH];
int newest = -1;  // index of the newest snapshot
int count = 0;

}  // namespace

void remember_for_undo()
{
    newest = (newest + 1) % UNDO_DEPTH;
    history[newest].calc = calc;
    std::memcpy(history[newest].rows, program_rows, sizeof program_rows);
    if (count < UNDO_DEPTH) ++count;
}

bool undo_last_step()
{
    if (count == 0) return false;
    const Snapshot& s = history[newest];
    int16_t selected = calc.selected_button;
    uint8_t stack_window = calc.stack_window_shown;
    calc = s.calc;
    calc.selected_button = selected;
    calc.stack_window_shown = stack_window;
    std::memcpy(program_rows, s.rows, sizeof program_rows);
    newest = (newest + UNDO_DEPTH - 1) % UNDO_DEPTH;
    --count;
    return true;
}

void forget_undo_history()
{
    newest = -1;
    count = 0;
}
