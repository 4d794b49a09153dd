/*
 * Parses an option's number in two steps: spelt_as_rule splits the text into whole digits,
 * fraction digits and a K, M or G shift, then counted builds the value in the rule's smallest
 * unit, stopping before it passes rule.most. read_option_number then checks rule.least and builds
 * each refusal from the rule's texts.
 */
#include "app/option_number.h"

#include <algorithm>
#include <cctype>
#include <string_view>

// Three places count milliseconds: "1.5" is 1500, and the range runs from 1 ms to 86400000 ms.
const NumberRule seconds_rule = {
    "a number of seconds (digits, at most one point)", 3, false, 1, uint64_t{86400} * 1000,
    "more than 0 seconds", "at most 86400 seconds",
};

const NumberRule size_rule = {
    "a size (digits, then K, M, G or nothing)", 0, true, 0, uint64_t{1} << 62,
    nullptr, "at most 4294967296G",
};

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int suffix_shift(char c)
{
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'K': return 10;
    case 'M': return 20;
    case 'G': return 30;
    default: return -1;
    }
}

// The number as digits before and after its point, and its suffix's shift.
struct Spelt {
    std::string_view whole, fraction;
    int shift = 0;
};

// False where the text is not in the rule's form.
bool spelt_as_rule(std::string_view text, const NumberRule& rule, Spelt* out)
{
    size_t i = 0;
    while (i < text.size() && is_digit(text[i])) ++i;
    out->whole = text.substr(0, i);
    if (i < text.size() && text[i] == '.' && rule.places > 0) {
        size_t start = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        out->fraction = text.substr(start, i - start);
    }
    if (out->whole.empty() && out->fraction.empty()) return false;
    // With places 0 a point is never read, so for sizes "1.5K" stops at the point and fails the
    // form.
    if (i < text.size() && rule.suffixes && suffix_shift(text[i]) >= 0) out->shift = suffix_shift(text[i++]);
    return i == text.size();
}

// The value counted in the smallest unit; nullopt above the largest (the
// count stops there, so nothing overflows).
std::optional<uint64_t> counted(const Spelt& s, const NumberRule& rule)
{
    uint64_t value = 0;
    bool over = false;
    auto add_digit = [&](char c) {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // value * 10 + digit passes most exactly when value > (most - digit) / 10, so the test
        // runs before the multiply and no step wraps.
        if (over || value > (rule.most - digit) / 10) {
            over = true;
            return;
        }
        value = value * 10 + digit;
    };
    for (char c : s.whole) add_digit(c);
    // Places the text lacks count as zeros: with three places "2.5" is counted as 2, 5, 0, 0,
    // giving 2500.
    for (size_t k = 0; k < static_cast<size_t>(rule.places); ++k) add_digit(k < s.fraction.size() ? s.fraction[k] : '0');
    // Digits past the counted places round up: 0.0001 seconds is 1 ms, not none.
    std::string_view rest = s.fraction.substr(std::min(s.fraction.size(), static_cast<size_t>(rule.places)));
    if (rest.find_first_not_of('0') != std::string_view::npos) {
        if (value == rule.most) over = true;
        ++value;
    }
    // The shift is checked against most shifted down: "4294967296G" is 2^32, not above 2^62 >> 30,
    // and gives 2^62; "4294967297G" is refused.
    if (over || value > (rule.most >> s.shift)) return std::nullopt;
    return value << s.shift;
}

}  // namespace

bool read_option_number(const char* text, const NumberRule& rule, uint64_t* out, Fault* fault)
{
    Spelt spelt;
    if (!spelt_as_rule(text, rule, &spelt)) {
        *fault = Fault{0, std::string(rule.form) + ", not"};
        return false;
    }
    std::optional<uint64_t> value = counted(spelt, rule);
    if (!value) {
        *fault = Fault{0, std::string(rule.most_text) + ", not"};
        return false;
    }
    if (*value < rule.least) {
        *fault = Fault{0, std::string(rule.least_text) + ", not"};
        return false;
    }
    *out = *value;
    return true;
}
