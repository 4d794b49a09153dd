// Angle modes and the conversions every trigonometric function goes through.
#pragma once

// The value the pi key gives and every angle conversion uses: the double
// nearest 3.14159265359, not the double nearest pi.
constexpr double CALC_PI = 3.14159265359;

enum StackSlot { SLOT_X = 0, SLOT_Y = 1 };

double degrees_to_radians(double v);
double radians_to_degrees(double v);
// Convert X or Y in place between the current angle mode and radians.
void stack_to_radians(int slot);
void stack_from_radians(int slot);
