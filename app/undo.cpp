#include "app/undo.h"

#include <cstddef>
#include <cstring>

#include "app/program_run.h"
#include "engine/machine.h"

namespace {

// The machine, and the display as it showed it: after STO following EEX
// the display still shows the exponent the machine has finished.
struct Step {
    Machine machine;
    CalcState shown;
};

// A ring of steps: once full, the oldest is forgotten.
struct History {
    Step steps[UNDO_DEPTH];
    int newest = -1;  // index of the newest step
    int count = 0;
};

History undo_history;
History redo_history;
CalcState display_back{};  // the display of the step last put back

Step pending_step{};  // the machine before the press (and the 2ndF before it) under way
bool step_open = false;

void push(History* h, const Step& s)
{
    h->newest = (h->newest + 1) % UNDO_DEPTH;
    h->steps[h->newest] = s;
    if (h->count < UNDO_DEPTH) ++h->count;
}

bool pop(History* h, Step* out)
{
    if (h->count == 0) return false;
    *out = h->steps[h->newest];
    h->newest = (h->newest + UNDO_DEPTH - 1) % UNDO_DEPTH;
    --h->count;
    return true;
}

void forget(History* h)
{
    h->newest = -1;
    h->count = 0;
}

Step live_step() { return Step{machine, display_picture()}; }

// The step becomes the live machine.  Where the display showed the number
// as typed, the machine asks for that again: refreshed alone, it looks the
// same.
void put_back(const Step& s)
{
    machine = s.machine;
    calc.show_as_typed = s.shown.show_as_typed;
    display_back = s.shown;
}

// The newest step of from becomes the live one, the live one the newest
// of to.
bool step_between(History* from, History* to)
{
    Step back;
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

void take_step(const Step& before)
{
    push(&undo_history, before);
    forget(&redo_history);
}

// Whatever else comes (undo, redo, a paste), the press under way is done.
void close_open_step()
{
    if (!step_open) return;
    step_open = false;
    if (!same_machine(pending_step.machine, machine)) take_step(pending_step);
}

}  // namespace

void remember_for_undo()
{
    close_open_step();
    take_step(live_step());
}

void begin_step()
{
    if (step_open) return;  // the function 2ndF waited for
    pending_step = live_step();
    step_open = true;
}

void end_step()
{
    if (!calc.shift) close_open_step();
}

bool undo_last_step()
{
    close_open_step();
    return step_between(&undo_history, &redo_history);
}

bool redo_undone_step()
{
    close_open_step();
    return step_between(&redo_history, &undo_history);
}

const CalcState& display_put_back() { return display_back; }

void forget_undo_history()
{
    forget(&undo_history);
    forget(&redo_history);
    step_open = false;
}
