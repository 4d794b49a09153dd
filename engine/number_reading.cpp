/*
 * Checks the trimmed text against the accepted number shape by hand and only then hands the
 * unsigned part to std::from_chars, so the grammar is decided here and the rounding by the
 * library. Only a leading '-' sets the sign; a '+' is stepped over and never reaches from_chars.
 */
#include "engine/number_reading.h"

#include <charconv>
#include <system_error>

namespace {

// A pasted line may bring its line end along.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

NumberReading read_number(std::string_view text, double* value)
{
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);

    size_t at = 0;
    auto skip_digits = [&] {
        size_t start = at;
        while (at < text.size() && is_digit(text[at])) ++at;
        return at - start;
    };
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && is_sign(text[at])) ++at;
    size_t unsigned_start = at;
    size_t digits = skip_digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skip_digits();
    }
    // A lone "." or a bare sign has no digits and fails here, before any exponent is looked at;
    // ".5" and "5." both pass.
    if (digits == 0) return NumberReading::not_a_number;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && is_sign(text[at])) ++at;
        // "1e" and "1e+" fail: an exponent mark needs at least one digit after it.
        if (skip_digits() == 0) return NumberReading::not_a_number;
    }
    // Anything left over, such as the "x" of "1e5x" or the ",5" of "1,5", fails here.
    if (at != text.size()) return NumberReading::not_a_number;

    // from_chars rounds correctly but takes no '+'; the sign is applied
    // after, which is exact.
    double magnitude = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + unsigned_start, end, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) return NumberReading::out_of_range;
    // stop != end catches from_chars accepting less of the span than the hand check did.
    if (error != std::errc{} || stop != end) return NumberReading::not_a_number;
    *value = negative ? -magnitude : magnitude;
    return NumberReading::number;
}
