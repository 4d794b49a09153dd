#include "files/column_text.h"

#include <bit>
#include <cstring>

int column_format_e(ColumnText& column, char* out, double v, int precision)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    if (!column.known || column.bits != bits) {
        column.length = format_e(column.text, v, precision, PositiveSign::blank);
        column.bits = bits;
        column.known = true;
    }
    std::memcpy(out, column.text, static_cast<size_t>(column.length));
    return column.length;
}
