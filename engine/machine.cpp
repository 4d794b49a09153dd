/*
 * Holds the live calculator, and resets its state and its program to a fresh start.
 */
#include "engine/machine.h"

Machine machine = {initial_calc_state(), {}};

void reset_machine()
{
    reset_calc_state();
    clear_program_of(machine);
}

void clear_program_of(Machine& m)
{
    clear_program(m.program);
    m.calc.cur_row = 0;
    m.calc.last_row = 0;
}
