// Code page 437, the character set of the text surface, as Unicode: every
// byte is a glyph, the control range included (01h is a smiley, 1Ah an
// arrow), so a terminal shows exactly what the surface holds.
#pragma once
#include <string>

char32_t cp437_to_unicode(unsigned char byte);
// The bytes of a code page 437 text as UTF-8, for comparing screens.
std::string cp437_to_utf8(const std::string& text);
