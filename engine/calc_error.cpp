/*
 * Gives each CalcError its message text and kind, indexed by the enum value, so entries must
 * follow CalcError's order.
 */
#include "engine/calc_error.h"

const ErrorMessage error_messages[ERROR_COUNT] = {
    {"Negative number!", KIND_ERROR},
    {"number outside function domain", KIND_ERROR},
    {"Error 2: n=0 ", KIND_ERROR},
    {"Too many digits", KIND_WARNING},
    {"Paste: not a number", KIND_WARNING},
    {"Paste: number out of range", KIND_WARNING},
    {"Paste: too long", KIND_WARNING},
    {"No paste while programming or running", KIND_WARNING},
};
