// Code page 437, the character set of the text surface, as Unicode: every
// byte is a glyph, the control range included (01h is a smiley, 1Ah an
// arrow), so a terminal shows exactly what the surface holds.
#pragma once
#include <string>

char32_t cp437_to_unicode(unsigned char byte);
// The byte whose glyph is cp; -1 when there is none.  NUL ends a C text,
// so it is none; 00h shares its blank with the space.
int cp437_byte_of(char32_t cp);
// The bytes of a code page 437 text as UTF-8, for comparing screens.
std::string cp437_to_utf8(const std::string& text);

// Text the calculator keeps (a program title) as UTF-8 for a listing:
// printable ASCII as it is, every other byte as its glyph, so that each
// byte but NUL comes back from utf8_to_cp437_text.
std::string cp437_text_to_utf8(const std::string& text);
// The reverse: ASCII as it is, any other character as the byte whose glyph
// it is.  False for text that is not UTF-8 or holds a character code page
// 437 has no glyph for; *bad is then that character (or byte) as given.
bool utf8_to_cp437_text(const std::string& text, std::string* out, std::string* bad);
// For showing on the surface: as utf8_to_cp437_text, but a character code
// page 437 has no glyph for, or a byte that is no UTF-8, becomes "?".
std::string utf8_to_cp437_shown(const std::string& text);
