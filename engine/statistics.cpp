/*
 * Keeps two-variable sums in R0..R5 and derives statistics from them. A point's x comes from X and
 * its y from Y; adding or removing one updates all six sums and leaves the count in X.
 */
#include "engine/statistics.h"

#include <cmath>

#include "engine/machine.h"
#include "engine/stack.h"

// The sums live in ordinary registers so STO, RCL and the state file reach them.
static double& stat_n() { return calc.reg[0]; }
static double& sum_x() { return calc.reg[1]; }
static double& sum_x2() { return calc.reg[2]; }
static double& sum_y() { return calc.reg[3]; }
static double& sum_y2() { return calc.reg[4]; }
static double& sum_xy() { return calc.reg[5]; }

static double square(double v) { return std::pow(v, 2); }

void stat_add_point()
{
    double px = calc.x;
    double py = calc.y;
    stat_n() = 1.0 + stat_n();
    sum_x() = px + sum_x();
    sum_x2() = square(px) + sum_x2();
    sum_y() = py + sum_y();
    sum_y2() = square(py) + sum_y2();
    sum_xy() = px * py + sum_xy();
    calc.x = stat_n();
}

void stat_remove_point()
{
    double px = calc.x;
    double py = calc.y;
    stat_n() = stat_n() - 1.0;
    sum_x() = sum_x() - px;
    sum_x2() = sum_x2() - square(px);
    sum_y() = sum_y() - py;
    sum_y2() = sum_y2() - square(py);
    sum_xy() = sum_xy() - px * py;
    calc.x = stat_n();
}

void stat_mean()
{
    // Two lifts push the old X and Y into Z and T before the means overwrite X and Y.
    stack_lift();
    stack_lift();
    calc.x = sum_x() / stat_n();
    calc.y = sum_y() / stat_n();
}

void stat_std_dev()
{
    stack_lift();
    stack_lift();
    double n = stat_n();
    // This is the sample form: n=4 gives a denominator of 3·4 = 12.
    double d = (n - 1.0) * n;
    calc.x = std::sqrt((n * sum_x2() - square(sum_x())) / d);
    calc.y = std::sqrt((n * sum_y2() - square(sum_y())) / d);
}

// Least squares y = a + b·x: X gets the intercept a, Y the slope b.
void linear_regression()
{
    double n = stat_n();
    double d = n * sum_x2() - square(sum_x());
    calc.x = (sum_y() * sum_x2() - sum_x() * sum_xy()) / d;
    calc.y = (n * sum_xy() - sum_x() * sum_y()) / d;
}

void correlation_to_y()
{
    double n = stat_n();
    double covariance = n * sum_xy() - sum_x() * sum_y();
    calc.y = (covariance / std::sqrt(n * sum_x2() - square(sum_x()))) /
             std::sqrt(n * sum_y2() - square(sum_y()));
}

void estimate_y()
{
    double x0 = calc.x;
    // The lift keeps the old Y in Z and the old Z in T; X and Y are then overwritten.
    stack_lift();
    linear_regression();
    // Here X holds the intercept a and Y the slope b, so this gives a + b·x0.
    calc.x = x0 * calc.y + calc.x;
    correlation_to_y();
}

void estimate_x()
{
    double y0 = calc.x;
    stack_lift();
    linear_regression();
    calc.x = (y0 - calc.x) / calc.y;
    correlation_to_y();
}
