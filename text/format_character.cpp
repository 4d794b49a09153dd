#include "text/format_character.h"

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Category Cf, whole: the soft hyphen, the Arabic and Syriac number and
// letter marks, the zero-width characters and joiners, the bidi marks,
// embeddings, overrides and isolates, the invisible operators, the
// byte-order mark, the interlinear annotation and the shorthand,
// musical, hieroglyph and tag format characters.
constexpr Range format_characters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool is_format_character(char32_t cp)
{
    for (const Range& r : format_characters)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}
