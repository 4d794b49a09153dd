#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace {

using namespace std::string_view_literals;

struct Encoding {
    char32_t cp;
    std::string_view bytes;
};

// The first and last code points of each length.
const Encoding encodings[] = {
    {0x00, "\0"sv},
    {0x7F, "\x7F"sv},
    {0x80, "\xC2\x80"sv},
    {0x7FF, "\xDF\xBF"sv},
    {0x800, "\xE0\xA0\x80"sv},
    {0xFFFD, "\xEF\xBF\xBD"sv},
    {0xFFFF, "\xEF\xBF\xBF"sv},
    {0x10000, "\xF0\x90\x80\x80"sv},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"sv},
};

TEST(Utf8, EncodesEachLengthAndDecodesItBack)
{
    for (const Encoding& e : encodings) {
        std::string out;
        append_utf8(out, e.cp);
        std::string want(e.bytes);
        EXPECT_EQ(out, want) << std::hex << static_cast<uint32_t>(e.cp);
        char32_t back = 0xDEAD;
        EXPECT_EQ(decode_utf8(out, 0, &back), want.size()) << std::hex << static_cast<uint32_t>(e.cp);
        EXPECT_EQ(back, e.cp);
    }
}

TEST(Utf8, WritesTheReplacementBeyondTheLastCodePoint)
{
    std::string out;
    append_utf8(out, 0x110000);
    append_utf8(out, 0xFFFFFFFF);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, RefusesWhatIsNoWellFormedSequence)
{
    const char* bad[] = {
        "\x80",              // a continuation byte first
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong again
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xE2\x82",          // cut short
        "\xC3(",             // a lead byte without its continuation
        "\xF8\x88\x80\x80\x80",
    };
    for (const char* b : bad) {
        char32_t cp = 0;
        EXPECT_EQ(decode_utf8(b, 0, &cp), 0u) << b;
    }
}

TEST(Utf8, DecodesWhereItIsToldToStart)
{
    std::string text = "a\xE2\x86\x94z";
    char32_t cp = 0;
    EXPECT_EQ(decode_utf8(text, 1, &cp), 3u);
    EXPECT_EQ(cp, U'\u2194');
    EXPECT_EQ(decode_utf8(text, 2, &cp), 0u);
}

// A prefix begins a sequence exactly when some continuation completes it.
// After the second byte any continuation does, so the search tries each
// second byte and fills the rest with 80h.
bool some_completion_decodes(const std::string& prefix)
{
    for (size_t n = prefix.size() + 1; n <= 4; ++n) {
        for (int second = 0x80; second <= 0xBF; ++second) {
            std::string whole = prefix;
            if (whole.size() == 1) whole += static_cast<char>(second);
            while (whole.size() < n) whole += '\x80';
            char32_t cp = 0;
            if (decode_utf8(whole, 0, &cp) == n) return true;
            if (prefix.size() > 1) break;  // the second byte is given
        }
    }
    return false;
}

TEST(Utf8, BeginsASequenceWhereMoreBytesCouldCompleteIt)
{
    for (int a = 0; a < 256; ++a) {
        std::string one(1, static_cast<char>(a));
        ASSERT_EQ(begins_utf8(one), some_completion_decodes(one)) << std::hex << a;
        for (int b = 0; b < 256; ++b) {
            std::string two = one + static_cast<char>(b);
            ASSERT_EQ(begins_utf8(two), some_completion_decodes(two)) << std::hex << a << " " << b;
        }
    }
    EXPECT_TRUE(begins_utf8("\xF0\x9F\x98"));
    EXPECT_FALSE(begins_utf8("\xF0\x9F\x98(")) << "a wrong third byte";
    EXPECT_FALSE(begins_utf8("\xE2\x88\x9A")) << "a whole sequence is no beginning";
    EXPECT_FALSE(begins_utf8(""));
}

}  // namespace
