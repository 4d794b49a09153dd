#include "engine/functions.h"

#include <cmath>

namespace {

constexpr int SPOUGE_A = 12;

// Spouge's coefficients c0..c11 for a = 12, built on the first x!.
struct Spouge {
    double coefficients[SPOUGE_A];
    bool built = false;
} spouge;

void build_coefficients()
{
    spouge.coefficients[0] = std::sqrt(6.28318530718);
    double f = 1.0;
    for (int k = 1; k < SPOUGE_A; ++k) {
        double base = SPOUGE_A - k;
        spouge.coefficients[k] = std::pow(base, k - 0.5) * std::exp(base) / f;
        f = f * -k;
    }
    spouge.built = true;
}

double spouge_sum(double z)
{
    double s = spouge.coefficients[0];
    for (int k = 1; k < SPOUGE_A; ++k) s = spouge.coefficients[k] / (k + z) + s;
    return s;
}

}  // namespace

double gamma_factorial(double z)
{
    if (!spouge.built) build_coefficients();
    if (z == INFINITY) return z;
    double s = spouge_sum(z);
    double shifted = z + SPOUGE_A;
    double power = std::pow(shifted, z + 0.5);
    if (std::isfinite(power)) return (power * std::exp(-shifted)) * s;
    // From z of about 140.6 the power alone overflows although the factorial
    // does not until about 170.6: take the same product in logarithms.
    return std::exp((z + 0.5) * std::log(shifted) - shifted + std::log(s));
}

double integer_part(double v)
{
    double whole = 0.0;
    std::modf(v, &whole);
    return whole;
}

double fraction_part(double v)
{
    double whole = 0.0;
    return std::modf(v, &whole);
}
