// The texts of a data-log line's number columns, kept so that a number
// that did not change since the line before is copied instead of formatted
// again: most of a run's columns repeat from one line to the next, and
// most of the rest were in the column beside them (the stack moved).
#pragma once
#include <cstdint>

#include "engine/number_format.h"

// One column's last number and its text.  By the double's bits, so that
// -0 and 0, and each NaN payload, keep texts of their own.
struct ColumnText {
    bool known = false;  // nothing written yet: an empty column matches no bits
    uint64_t bits = 0;   // the number whose text `text` holds
    int length = 0;      // characters of text, no '\0'
    char text[E_TEXT_SIZE];
};

// X, Y, Z, T and LastX, as the last line wrote them; each text is always
// the one format_e gives its bits at the log's precision.
constexpr int LOG_COLUMNS = 5;
struct LastTexts {
    ColumnText column[LOG_COLUMNS];
};

// format_e(out, v, precision, PositiveSign::blank) for column c, taken from
// the text of a column that holds v's bits (its own first), and kept as
// the column's text.  The precision must be the same for every call on one
// LastTexts.  No '\0' is written after the text; out holds at least
// E_TEXT_SIZE characters.
int column_format_e(LastTexts& texts, int c, char* out, double v, int precision);
