/*
 * Converts X or Y in place between the calculator's angle mode and radians, always through CALC_PI
 * rather than the true pi. slot_register maps any other slot to nullptr, and that leaves the stack
 * untouched. In RAD mode no conversion is done.
 */
#include "engine/angles.h"

#include "engine/machine.h"

// The operation order is fixed so that results match to the last bit.
double degrees_to_radians(double v) { return v * CALC_PI / 180.0; }
double radians_to_degrees(double v) { return v / CALC_PI * 180.0; }

// Grads take 200 to a half turn, so 100 grads becomes 100 * CALC_PI / 200, which is half of
// CALC_PI.
static double grads_to_radians(double v) { return v * CALC_PI / 200.0; }
static double radians_to_grads(double v) { return v / CALC_PI * 200.0; }

static double* slot_register(int slot)
{
    if (slot == SLOT_X) return &calc.x;
    if (slot == SLOT_Y) return &calc.y;
    return nullptr;
}

void stack_to_radians(int slot)
{
    double* r = slot_register(slot);
    if (r == nullptr) return;
    if (calc.angle_mode == ANGLE_DEG) *r = degrees_to_radians(*r);
    else if (calc.angle_mode == ANGLE_GRD) *r = grads_to_radians(*r);
}

void stack_from_radians(int slot)
{
    double* r = slot_register(slot);
    if (r == nullptr) return;
    if (calc.angle_mode == ANGLE_DEG) *r = radians_to_degrees(*r);
    else if (calc.angle_mode == ANGLE_GRD) *r = radians_to_grads(*r);
}
