#include "app/undo.h"

#include "engine/engine_host.h"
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
    // The display showed the number as it was typed; put back, it must look the same.
    if (refresh_showed_typing()) history[newest].calc.show_as_typed = 1;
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
