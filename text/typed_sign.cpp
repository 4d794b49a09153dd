#include "text/typed_sign.h"

#include "text/format_character.h"

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Controls, space separators, line and paragraph separators; the format
// characters (the byte-order mark an editor may leave in a file among
// them) are is_format_character's.  None of them is a key anyone presses.
constexpr Range not_signs[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029},
    {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xD800, 0xDFFF}, {0xFDD0, 0xFDEF},
};

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool is_noncharacter(char32_t cp) { return (cp & 0xFFFE) == 0xFFFE; }

}  // namespace

bool is_typed_sign(char32_t cp)
{
    if (cp > LAST_CODE_POINT || is_noncharacter(cp) || is_format_character(cp)) return false;
    for (const Range& r : not_signs)
        if (cp >= r.first && cp <= r.last) return false;
    return true;
}
