#include "app/undo.h"

#include "engine/machine.h"

namespace {

// A ring of machines: once full, the oldest step is forgotten.
Machine history[UNDO_DEPTH];
int newest = -1;  // index of the newest machine
int count = 0;

}  // namespace

void remember_for_undo()
{
    newest = (newest + 1) % UNDO_DEPTH;
    history[newest] = machine;
    if (count < UNDO_DEPTH) ++count;
}

bool undo_last_step()
{
    if (count == 0) return false;
    machine = history[newest];
    newest = (newest + UNDO_DEPTH - 1) % UNDO_DEPTH;
    --count;
    return true;
}

void forget_undo_history()
{
    newest = -1;
    count = 0;
}
