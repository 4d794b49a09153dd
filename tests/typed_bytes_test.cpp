// Bytes typed one at a time into the line editor: characters once whole,
// and a byte that is no UTF-8 its escape, without taking the keys after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/typed_bytes.h"

namespace {

// The characters the bytes give, typed one by one: ASCII as it is, the
// rest as <U+XXXX>.
std::string typed_out(const std::string& bytes, std::string* held = nullptr)
{
    TypedBytes typed;
    std::u32string got;
    for (char b : bytes) got += take_typed_byte(&typed, b);
    std::string out;
    for (char32_t c : got) {
        char name[16];
        std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(c));
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(name);
    }
    if (held) *held = typed.held;
    return out;
}

TEST(TypedBytes, KeysAfterAByteThatIsNoUtf8ComeAsTyped)
{
    const struct {
        std::string bytes;
        const char* out;
    } cases[] = {
        {"2 3 +\r", "2 3 +\r"},
        {"\xFE" "5 1\r", "\\xfe5 1\r"},                  // a byte no sequence begins with
        {"\xE2\r", "\\xe2\r"},                            // a sequence cut short by Enter
        {"\xE2\x82" "5", "\\xe2\\x825"},                  // ... after two of its bytes
        {"\xF0\x9F\x98\x01", "\\xf0\\x9f\\x98\x01"},      // ... by a control key
        {"\xE2\xE2\x88\x9A", "\\xe2<U+221A>"},            // a new sequence begins where one broke off
        {"\xC0\xAF", "\\xc0\\xaf"},                       // overlong
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},              // a surrogate
        {"\xC2\x9B" "2J", "\\xc2\\x9b2J"},                // a C1 control, as quoted text shows it
        {"a\xE2\x81\xA6" "b", "a\\xe2\\x81\\xa6b"},       // a bidi isolate
        {"x\xC2\xB2", "x<U+00B2>"},                        // x squared
        {"\xE2\x88\x9A" "x", "<U+221A>x"},                // the square root sign
        {"\x1B[A\x7F\x04", "\x1B[A\x7F\x04"},             // the editor's own keys
    };
    for (const auto& c : cases) EXPECT_EQ(typed_out(c.bytes), c.out) << c.bytes;
}

TEST(TypedBytes, ASequenceIsHeldUntilItIsWhole)
{
    std::string held;
    EXPECT_EQ(typed_out("7\xF0\x9F\x98", &held), "7");
    EXPECT_EQ(held, "\xF0\x9F\x98");
    EXPECT_EQ(typed_out("7\xF0\x9F\x98\x80", &held), "7<U+1F600>");
    EXPECT_EQ(held, "");
}

}  // namespace
