// The bytes that offer text to the terminal's clipboard.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Clipboard, Base64OfEveryPaddingAndOfHighBytes)
{
    // Lengths zero to six give every remainder modulo three, so no, one or two '=' of padding. The
    // four-byte case states its length because it holds a NUL.
    const struct {
        std::string bytes;
        const char* want;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x80", 4), "//4AgA=="},
        {"0.6666666666666666", "MC42NjY2NjY2NjY2NjY2NjY2"},
    };
    for (const auto& c : cases) EXPECT_EQ(base64(c.bytes), c.want) << c.bytes;
}

TEST(Clipboard, OscFiftyTwoForTheClipboardEndedByBel)
{
    // ESC ] 52 ; c ; then the base64 text, ended by BEL.
    EXPECT_EQ(clipboard_sequence("-0.0025"), "\033]52;c;LTAuMDAyNQ==\a");
}

}  // namespace
