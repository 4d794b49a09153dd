// Text from a file or from the user, made fit to quote in a message: a
// terminal acts on control bytes (ESC c resets it, an unclosed OSC eats
// what follows), and a token megabytes long helps no one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t QUOTE_LIMIT = 60;

// The text with every byte a terminal could act on written as \xNN: C0
// controls, DEL, C1 controls (U+0080-U+009F, each of their two bytes),
// format characters (bidi controls, zero-width ones: each of their bytes)
// and bytes that are no UTF-8.  Other UTF-8 stays as it is.  A result longer
// than `limit` characters is cut to `limit` with "..." at its end.
std::string quoted_text(std::string_view text, size_t limit = QUOTE_LIMIT);

// A file name, which may come from a link's target: escaped as above but
// never cut, since cutting a path hides the file it names.
inline std::string quoted_name(std::string_view name) { return quoted_text(name, std::string::npos); }
