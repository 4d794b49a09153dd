/*
 * Chooses between the fixed and E forms for a stored value and copies the text into the caller's
 * buffer, cut to fit and terminated whenever the buffer has any room.
 */
#include "screen/stored_value_text.h"

#include <cmath>
#include <cstring>

#include "engine/number_format.h"

namespace {

constexpr int FIXED_WIDTH = 21;
constexpr int FIXED_PRECISION = 10;

bool fits_fixed_form(double v)
{
    double m = std::fabs(v);
    // Zero and NaN fail these comparisons, so they take the E form.
    return m >= 1e-12 && m <= 1e12;
}

}  // namespace

void format_stored_value(char* out, size_t size, double v, int e_precision)
{
    if (size == 0) return;
    char text[FIXED_TEXT_SIZE];
    size_t n = static_cast<size_t>(fits_fixed_form(v) ? format_fixed_zero_padded(text, v, FIXED_WIDTH, FIXED_PRECISION)
                                                      : format_e(text, v, e_precision, PositiveSign::none));
    // Example: with size 8 and a 21-character fixed text, seven characters and the terminator are
    // kept.
    if (n >= size) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}
