/*
 * Decodes typed bytes, holding an unfinished sequence in TypedBytes until it completes or fails,
 * and turns bad bytes and escapable characters into their escape's characters.
 */
#include "text/typed_bytes.h"

#include <string_view>

#include "text/quoted_text.h"
#include "text/utf8.h"

namespace {

void append_text(std::u32string& out, std::string_view ascii)
{
    for (char c : ascii) out += static_cast<char32_t>(static_cast<unsigned char>(c));
}

}  // namespace

std::u32string take_typed_byte(TypedBytes* typed, char byte)
{
    std::string& held = typed->held;
    held += byte;
    std::u32string out;
    while (!held.empty()) {
        char32_t cp = 0;
        size_t n = decode_utf8(held, 0, &cp);
        // Waits only while more bytes could still complete the held ones.
        if (n == 0 && begins_utf8(held)) break;
        // No UTF-8: the first byte alone is escaped, and the rest read again.
        std::string_view piece = std::string_view(held).substr(0, n == 0 ? 1 : n);
        std::string shown = quoted_text(piece, std::string::npos);
        // n == 1 lets ASCII controls through raw; "\xFE" fails and becomes the four characters
        // \xfe.
        if (n == 1 || shown == piece)
            out += cp;
        else
            append_text(out, shown);
        held.erase(0, piece.size());
    }
    return out;
}
