// The text of a data-log column's last number, kept so that a value that
// did not change since the line before is copied instead of formatted
// again: most of a run's columns repeat from one line to the next.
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

// format_e(out, v, precision, PositiveSign::blank), the text taken from
// column when v is the number it holds, which becomes v otherwise.  The
// precision must be the same for every call on one column.  No '\0' is
// written after the text; out holds at least E_TEXT_SIZE characters.
int column_format_e(ColumnText& column, char* out, double v, int precision);
