#include "engine/calc_error.h"

const ErrorMessage error_messages[ERROR_COUNT] = {
    {"Negative number!", KIND_ERROR},
    {"number outside function domain", KIND_ERROR},
    {"Error 2: n=0 ", KIND_ERROR},
    {"Too many digits", KIND_WARNING},
};
