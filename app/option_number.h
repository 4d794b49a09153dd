// The one rule for an option's number (--timeout, --log-limit): digits,
// with at most one point where the option counts fractions, and a K, M or
// G after them where it counts sizes; no sign, exponent or blank.  Past
// the largest value the refusal says it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "files/fault.h"

struct NumberRule {
    const char* form;       // what the value must be, for the refusal
    int places;             // digits after the point counted, the rest rounding up; 0: no point
    bool suffixes;          // K, M or G multiply by 1024, 1024^2, 1024^3
    uint64_t least;         // in the option's smallest unit
    uint64_t most;
    const char* least_text; // the least value as the refusal says it; nullptr when it is 0
    const char* most_text;
};

// --timeout SECONDS, counted in milliseconds: above 0, at most a day.
extern const NumberRule seconds_rule;
// --log-limit SIZE, counted in bytes: at most 2^62.
extern const NumberRule size_rule;

// The value text states under rule into *out, or false and *fault, the
// refusal without the option's name or the text ("at most 86400 seconds,
// not"); *out is left alone then.
bool read_option_number(const char* text, const NumberRule& rule, uint64_t* out, Fault* fault);
