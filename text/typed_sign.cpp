#include "text/typed_sign.h"

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Space separators, line and paragraph separators, and the invisible
// format characters an editor may leave in a file (the byte-order mark
// among them); none of them is a key anyone presses.
constexpr Range not_signs[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x1680, 0x1680}, {0x180E, 0x180E},
    {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x2064}, {0x3000, 0x3000}, {0xD800, 0xDFFF},
    {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
};

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool is_noncharacter(char32_t cp) { return (cp & 0xFFFE) == 0xFFFE; }

}  // namespace

bool is_typed_sign(char32_t cp)
{
    if (cp > LAST_CODE_POINT || is_noncharacter(cp)) return false;
    for (const Range& r : not_signs)
        if (cp >= r.first && cp <= r.last) return false;
    return true;
}
