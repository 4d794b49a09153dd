#include "app/undo.h"

#include <cstddef>
#include <cstring>

#include "app/program_run.h"
#include "engine/machine.h"

UndoMemory undo_memory;

namespace {

void push(UndoHistory* h, const UndoStep& s)
{
    h->newest = (h->newest + 1) % UNDO_DEPTH;
    h->steps[h->newest] = s;
    if (h->count < UNDO_DEPTH) ++h->count;
}

bool pop(UndoHistory* h, UndoStep* out)
{
    if (h->count == 0) return false;
    *out = h->steps[h->newest];
    h->newest = (h->newest + UNDO_DEPTH - 1) % UNDO_DEPTH;
    --h->count;
    return true;
}

void forget(UndoHistory* h)
{
    h->newest = -1;
    h->count = 0;
}

UndoStep live_step() { return UndoStep{machine, display_picture()}; }

// The step becomes the live machine.  Where the display showed the number
// as typed, the machine asks for that again: refreshed alone, it looks the
// same.
void put_back(const UndoStep& s)
{
    machine = s.machine;
    calc.show_as_typed = s.shown.show_as_typed;
    undo_memory.display_back = s.shown;
}

// The newest step of from becomes the live one, the live one the newest
// of to.
bool step_between(UndoHistory* from, UndoHistory* to)
{
    UndoStep back;
    if (!pop(from, &back)) return false;
    push(to, live_step());
    put_back(back);
    return true;
}

// == takes -0 for 0, yet CHS on zero changes X: the doubles, which lead
// the calculator, are compared by their bits as well.
constexpr size_t LEADING_DOUBLES = 15;  // x, y, z, t, LastX and the ten registers
static_assert(offsetof(CalcState, reg) == 5 * sizeof(double) &&
              offsetof(CalcState, program_title) == LEADING_DOUBLES * sizeof(double));

bool same_machine(const Machine& a, const Machine& b)
{
    return a == b && std::memcmp(&a.calc.x, &b.calc.x, LEADING_DOUBLES * sizeof(double)) == 0;
}

void take_step(const UndoStep& before)
{
    push(&undo_memory.undo_history, before);
    forget(&undo_memory.redo_history);
}

// Whatever else comes (undo, redo, a paste), the press under way is done.
void close_open_step()
{
    if (!undo_memory.step_open) return;
    undo_memory.step_open = false;
    if (!same_machine(undo_memory.pending_step.machine, machine)) take_step(undo_memory.pending_step);
}

}  // namespace

void remember_for_undo()
{
    close_open_step();
    take_step(live_step());
}

void begin_step()
{
    if (undo_memory.step_open) return;  // the function 2ndF waited for
    undo_memory.pending_step = live_step();
    undo_memory.step_open = true;
}

void end_step()
{
    if (!calc.shift) close_open_step();
}

bool undo_last_step()
{
    close_open_step();
    return step_between(&undo_memory.undo_history, &undo_memory.redo_history);
}

bool redo_undone_step()
{
    close_open_step();
    return step_between(&undo_memory.redo_history, &undo_memory.undo_history);
}

const CalcState& display_put_back() { return undo_memory.display_back; }
