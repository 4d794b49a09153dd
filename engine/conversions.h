// Hours-minutes-seconds and polar/rectangular conversions.
#pragma once
#include <cstdint>

struct HmsParts {
    double h, m, s;
    int16_t negative;
};

HmsParts split_hms(double v);
double hours_to_hms(double v);
double hms_to_hours(double v);
void to_polar();        // X, Y = x, y  ->  X = radius, Y = angle in radians
void to_rectangular();  // X = radius, Y = angle in radians  ->  X, Y = x, y
