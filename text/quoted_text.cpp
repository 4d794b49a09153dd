#include "text/quoted_text.h"

#include <cstdio>

#include "text/format_character.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view CUT_MARK = "...";

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// An invisible character would hide in the quote, and a bidi control
// would reorder what follows it.
bool shown_raw(char32_t cp) { return !is_control(cp) && !is_format_character(cp); }

std::string escaped(std::string_view bytes)
{
    std::string out;
    for (unsigned char b : bytes) {
        char e[5];
        std::snprintf(e, sizeof e, "\\x%02x", b);
        out += e;
    }
    return out;
}

}  // namespace

std::string quoted_text(std::string_view text, size_t limit)
{
    std::string out;
    size_t shown = 0;       // characters in `out`
    size_t cut_bytes = 0;   // the longest prefix of `out` that leaves room for the mark
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        size_t n = decode_utf8(text, i, &cp);
        bool raw = n > 0 && shown_raw(cp);
        size_t taken = n > 0 ? n : 1;
        std::string piece = raw ? std::string(text.substr(i, n)) : escaped(text.substr(i, taken));
        size_t width = raw ? 1 : piece.size();
        i += taken;
        if (shown + width > limit) {
            out.resize(cut_bytes);
            return out + std::string(CUT_MARK);
        }
        out += piece;
        shown += width;
        if (shown + CUT_MARK.size() <= limit) cut_bytes = out.size();
    }
    return out;
}
