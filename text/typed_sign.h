// Which characters a key can type: a letter or a sign of any keyboard,
// but no control (a terminal acts on those) and no blank (invisible, and
// a separator wherever keys are written down).
#pragma once

// False for C0 and C1 controls, DEL, the Unicode blanks, the format
// characters (text/format_character.h), surrogates, noncharacters and
// values beyond U+10FFFF.
bool is_typed_sign(char32_t cp);
