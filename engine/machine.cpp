#include "engine/machine.h"

Machine machine = {initial_calc_state(), {}};

void reset_machine()
{
    reset_calc_state();
    clear_program();
}
