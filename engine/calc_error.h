// The calculator's errors: what an operation that refuses its argument
// reports.  The screen shows the message; the state is left as it was.
#pragma once
#include <cstdint>

enum CalcError : uint8_t {
    ERROR_NEGATIVE,
    ERROR_OUTSIDE_DOMAIN,
    ERROR_NO_DATA,
    ERROR_TOO_MANY_DIGITS,
    ERROR_PASTE_NOT_A_NUMBER,
    ERROR_PASTE_OUT_OF_RANGE,
    ERROR_PASTE_TOO_LONG,
    ERROR_PASTE_IN_PRGM_OR_RUN,
    ERROR_COUNT,
};

// An operation's refusal, or number entry's milder warning; each is shown
// in its own colour.
enum ErrorKind : uint8_t { KIND_ERROR, KIND_WARNING };

struct ErrorMessage {
    const char* text;
    ErrorKind kind;
};

extern const ErrorMessage error_messages[ERROR_COUNT];
