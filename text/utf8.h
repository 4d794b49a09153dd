// UTF-8, the one encoder and the one decoder: the terminal, pastes, the
// code page 437 conversions and quoted text all go through these.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Appends cp as UTF-8; a value beyond U+10FFFF, which no decoder would
// give, is written as U+FFFD.
void append_utf8(std::string& out, char32_t cp);

// The length of the well-formed UTF-8 sequence at text[i] and its code
// point in *cp; 0 for a byte that begins none (overlong forms, surrogates
// and a sequence cut short included).
size_t decode_utf8(std::string_view text, size_t i, char32_t* cp);

// Whether text is a well-formed sequence cut short: more bytes could
// complete it, where decode_utf8 sees none yet.
bool begins_utf8(std::string_view text);
