/*
 * Encodes code points as one to four UTF-8 bytes and decodes them back, refusing ill-formed input;
 * begins_utf8 tells a refusal caused only by missing bytes from a real error, so byte-by-byte
 * callers know to wait.
 */
#include "text/utf8.h"

namespace {

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;
constexpr char32_t REPLACEMENT = 0xFFFD;

}  // namespace

void append_utf8(std::string& out, char32_t cp)
{
    // Any value past U+10FFFF becomes U+FFFD, so 0x110000 writes EF BF BD.
    if (cp > LAST_CODE_POINT) cp = REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // For example U+00E9 gives C0|03 = C3 and 80|29 = A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t decode_utf8(std::string_view text, size_t i, char32_t* cp)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The lead's high bits give the length; continuation bytes and F8h-FFh give 0, while C0h and
    // C1h pass here and fail as overlong below.
    size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    // The mask keeps the lead's payload bits: 1Fh for two bytes, 0Fh for three, 07h for four.
    char32_t value = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // least[n] is the smallest value needing n bytes, so C0 AF, value 2Fh, is overlong.
    constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[n] || value > LAST_CODE_POINT || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return n;
}

bool begins_utf8(std::string_view text)
{
    if (text.empty()) return false;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(0);
    size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // A text already as long as its sequence is whole or broken, never a beginning.
    if (n == 0 || text.size() >= n) return false;
    // The lead and the second byte rule out the overlong forms, the
    // surrogates and what lies beyond U+10FFFF; any continuation completes the rest.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (size_t k = 1; k < text.size(); ++k) {
        bool fits = k == 1 ? byte(k) >= low && byte(k) <= high : (byte(k) & 0xC0) == 0x80;
        if (!fits) return false;
    }
    return true;
}
