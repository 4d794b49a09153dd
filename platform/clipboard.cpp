/*
 * Encodes text as base64 and wraps it in the OSC 52 sequence that gives it to a terminal's
 * clipboard. clipboard_sequence calls base64 once on the whole text.
 */
#include "platform/clipboard.h"

#include <cstdint>

std::string base64(std::string_view bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                         static_cast<uint8_t>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += digits[(group >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    // A tail of 1 or 2 bytes is padded with zero bits. For example, 2 bytes give three digits and
    // one '=', and 1 byte gives two digits and '=='.
    if (rest > 0) {
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (rest == 2) group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += rest == 2 ? digits[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string clipboard_sequence(std::string_view text) { return "\033]52;c;" + base64(text) + "\a"; }
