// Unicode's format characters (general category Cf): invisible, and some
// reorder the text after them (the bidi embeddings, overrides and
// isolates), so neither a key nor anything a message may show raw.
#pragma once

// True for every code point of category Cf, as of Unicode 15.1.
bool is_format_character(char32_t cp);
