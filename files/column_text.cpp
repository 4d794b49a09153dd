/*
 * Formats a data-log column's number by reusing a text already made for the same bits, in this
 * column or another. It calls format_e only when no column holds those bits.
 */
#include "files/column_text.h"

#include <bit>
#include <cstring>

namespace {

// The column holding bits, c itself first; -1 for none.
int column_holding(const LastTexts& texts, int c, uint64_t bits)
{
    if (texts.column[c].known && texts.column[c].bits == bits) return c;
    for (int other = 0; other < LOG_COLUMNS; ++other)
        if (texts.column[other].known && texts.column[other].bits == bits) return other;
    return -1;
}

}  // namespace

int column_format_e(LastTexts& texts, int c, char* out, double v, int precision)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    ColumnText& column = texts.column[c];
    int from = column_holding(texts, c, bits);
    if (from < 0) {
        column.length = format_e(column.text, v, precision, PositiveSign::blank);
        column.bits = bits;
        column.known = true;
    } else if (from != c) {
        // Copying the whole entry gives column c the other column's bits, text and length, as when
        // the stack moved a number one column along.
        column = texts.column[from];
    }
    std::memcpy(out, column.text, static_cast<size_t>(column.length));
    return column.length;
}
