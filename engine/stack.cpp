#include "engine/stack.h"

#include <cstdint>

#include "engine/machine.h"

void stack_lift()
{
    calc.t = calc.z;
    calc.z = calc.y;
    calc.y = calc.x;
}

void stack_drop()
{
    calc.y = calc.z;
    calc.z = calc.t;
}

void roll_down()
{
    double old_x = calc.x;
    calc.x = calc.y;
    calc.y = calc.z;
    calc.z = calc.t;
    calc.t = old_x;
}

void swap_xy()
{
    double old_x = calc.x;
    calc.x = calc.y;
    calc.y = old_x;
}

void clear_registers()
{
    for (double& r : calc.reg) r = 0.0;
    calc.x = calc.y = calc.z = calc.t = 0.0;
    calc.last_x = 0.0;
}

static bool is_register(int n) { return n >= 0 && n <= 9; }

// The operand order matters for - and ÷: the register is the left operand.
void store_register(int n)
{
    if (!is_register(n)) return;
    double& r = calc.reg[n];
    switch (calc.sto_op) {
    case STO_PLAIN: r = calc.x; break;
    case STO_ADD: r = calc.x + r; break;
    case STO_SUBTRACT: r = r - calc.x; break;
    case STO_MULTIPLY: r = calc.x * r; break;
    case STO_DIVIDE: r = r / calc.x; break;
    default: break;  // no such arithmetic: leave the register alone
    }
}

void recall_register(int n)
{
    if (!is_register(n)) return;
    stack_lift();
    calc.x = calc.reg[n];
}

// Linear congruential generator, never reseeded while the program runs.
uint32_t random_state = 1;

int next_random()
{
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state >> 16) & 0x7FFFu);
}
