#include "app/undo.h"

#include "engine/engine_host.h"
#include "engine/machine.h"

namespace {

// A ring of machines: once full, the oldest is forgotten.
struct History {
    Machine steps[UNDO_DEPTH];
    int newest = -1;  // index of the newest machine
    int count = 0;
};

History undo_history;
History redo_history;

void push(History* h, const Machine& m)
{
    h->newest = (h->newest + 1) % UNDO_DEPTH;
    h->steps[h->newest] = m;
    if (h->count < UNDO_DEPTH) ++h->count;
}

bool pop(History* h, Machine* out)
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

// The live machine as it is shown: where the display showed the number as
// it was typed, put back, it must look the same.
Machine as_shown()
{
    Machine m = machine;
    if (refresh_showed_typing()) m.calc.show_as_typed = 1;
    return m;
}

// The newest machine of from becomes the live one, the live one the
// newest of to.
bool step_between(History* from, History* to)
{
    if (from->count == 0) return false;
    push(to, as_shown());
    pop(from, &machine);
    return true;
}

}  // namespace

void remember_for_undo()
{
    push(&undo_history, as_shown());
    forget(&redo_history);
}

bool undo_last_step() { return step_between(&undo_history, &redo_history); }

bool redo_undone_step() { return step_between(&redo_history, &undo_history); }

void forget_undo_history()
{
    forget(&undo_history);
    forget(&redo_history);
}
