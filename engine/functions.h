// Factorial through the gamma function, integer and fractional parts.
#pragma once

double gamma_factorial(double z);  // z > 0: Gamma(z + 1)
double integer_part(double v);
double fraction_part(double v);
