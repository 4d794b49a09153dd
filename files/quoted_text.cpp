#include "files/quoted_text.h"

#include <cstdio>

namespace {

constexpr std::string_view CUT_MARK = "...";

// The length of the well-formed UTF-8 sequence at text[i] and its code
// point; 0 for a byte that begins none (overlong forms and surrogates
// included).
size_t utf8_length(std::string_view text, size_t i, char32_t* cp)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    char32_t value = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return n;
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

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
        size_t n = utf8_length(text, i, &cp);
        bool raw = n > 0 && !is_control(cp);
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
