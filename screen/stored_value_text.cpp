#include "screen/stored_value_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int FIXED_WIDTH = 21;
constexpr int FIXED_PRECISION = 10;

bool fits_fixed_form(double v)
{
    double m = std::fabs(v);
    return m >= 1e-12 && m <= 1e12;
}

}  // namespace

void format_stored_value(char* out, size_t size, double v, int e_precision)
{
    if (fits_fixed_form(v))
        std::snprintf(out, size, "%0*.*f", FIXED_WIDTH, FIXED_PRECISION, v);
    else
        std::snprintf(out, size, "%1.*E", e_precision, v);
}
