// The terminal's input parser, byte by byte: keys, key reports, pastes as
// the bytes that came, and every sequence and string a terminal sends
// read whole, however long, so that none of its bytes is a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_parser.h"

namespace {

using terminal::InputOwner;
using terminal::InputParser;

// What the parser did, one word an event: "5", "Enter", "Esc", "Up",
// "paste:42", "quit", "answer", "attributes", "curses:261".
std::vector<std::string> events;
bool pushed = false;

void on_key(Key key)
{
    switch (key.name) {
    case KeyName::character:
        events.push_back(key.ch < 0x80 ? std::string(1, static_cast<char>(key.ch)) : "U+" + std::to_string(key.ch));
        return;
    case KeyName::enter: events.push_back("Enter"); return;
    case KeyName::backspace: events.push_back("BS"); return;
    case KeyName::escape: events.push_back("Esc"); return;
    case KeyName::up: events.push_back("Up"); return;
    case KeyName::down: events.push_back("Down"); return;
    case KeyName::left: events.push_back("Left"); return;
    case KeyName::right: events.push_back("Right"); return;
    case KeyName::page_up: events.push_back("PgUp"); return;
    case KeyName::page_down: events.push_back("PgDn"); return;
    case KeyName::paste: events.push_back("paste key?"); return;
    }
}

void on_paste(const Paste& paste)
{
    events.push_back("paste:" + std::string(paste.text, static_cast<size_t>(paste.length)) +
                     (paste.cut_short ? "(cut short)" : ""));
}

const InputOwner recorder = {
    .key = on_key,
    .paste = on_paste,
    .quit = [] { events.push_back("quit"); },
    .suspend = [] { events.push_back("suspend"); },
    .repaint = [] { events.push_back("repaint"); },
    .protocol_answer = [] { events.push_back("answer"); },
    .device_attributes = [] { events.push_back("attributes"); },
    .curses_key = [](int code) { events.push_back("curses:" + std::to_string(code)); },
    .keyboard_pushed = [] { return pushed; },
};

class InputParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        pushed = false;
    }

    InputParser parser{&recorder, true};

    // The bytes as one burst, then a pause, as the backend reads them.
    std::vector<std::string> feed(const std::string& bytes)
    {
        for (char byte : bytes) parser.feed_byte(static_cast<uint8_t>(byte));
        parser.paused();
        std::vector<std::string> out = events;
        events.clear();
        return out;
    }
};

using Events = std::vector<std::string>;

TEST_F(InputParserTest, KeysAndControls)
{
    EXPECT_EQ(feed("12+"), (Events{"1", "2", "+"}));
    EXPECT_EQ(feed("\r\n\x7f\x08\x12"), (Events{"Enter", "Enter", "BS", "BS", "\x12"}));
    EXPECT_EQ(feed("\x03\x1a\x0c"), (Events{"quit", "suspend", "repaint"}));
    EXPECT_EQ(feed("\x01\t\x1d"), Events{});  // other controls mean nothing
    EXPECT_EQ(feed("\x1b[A\x1b[D\x1bOB\x1bOq\x1b[6~"), (Events{"Up", "Left", "Down", "1", "PgDn"}));
    EXPECT_EQ(feed("\x1b"), Events{"Esc"});  // a lone ESC after its wait
    EXPECT_EQ(feed("\x1b\x1b"), (Events{"Esc", "Esc"}));
    EXPECT_EQ(feed("\x1bx5"), Events{"5"});  // Alt+x does nothing, the 5 after it acts
}

TEST_F(InputParserTest, CharactersOfOtherKeyboardsAndBrokenOnes)
{
    EXPECT_EQ(feed("\xc3\xa9"), Events{"U+233"});
    EXPECT_EQ(feed("\xe2\x82\xac"), Events{"U+8364"});
    // A byte that begins no character, or one cut short, is dropped; the
    // keys after it arrive as typed.
    EXPECT_EQ(feed("\xfe" "5"), Events{"5"});
    EXPECT_EQ(feed("\xc3" "5\r"), (Events{"5", "Enter"}));
    EXPECT_EQ(feed("\xe2\x82" "\x1b[A"), Events{"Up"});
    EXPECT_EQ(feed("\xc0\xaf" "7"), Events{"7"});        // overlong
    EXPECT_EQ(feed("\xed\xa0\x80" "8"), Events{"8"});    // a surrogate
    EXPECT_EQ(feed("\xc2\x85" "9"), Events{"9"});        // a C1 control is no key
}

TEST_F(InputParserTest, KeyboardProtocolReportsAndAnswers)
{
    EXPECT_EQ(feed("\x1b[?1u\x1b[?62;22c"), (Events{"answer", "attributes"}));
    EXPECT_EQ(feed("\x1b[57400u\x1b[27u\x1b[99;5u"), (Events{"1", "Esc", "quit"}));
    pushed = true;
    // With the protocol pushed a lone ESC is a sequence's late start: it
    // waits for the rest without a limit.
    EXPECT_EQ(feed("\x1b"), Events{});
    EXPECT_EQ(parser.pause_limit_ms(), 0);
    EXPECT_EQ(feed("[A"), Events{"Up"});
    EXPECT_EQ(feed("\x1b\x1b[B"), Events{"Down"});
}

// Each reply is followed by a 7, which alone is a key.
TEST_F(InputParserTest, RepliesOfAnyLengthAreNoKeys)
{
    const std::string base64(9000, 'A');
    const std::string digits(9000, '5');
    const struct {
        const char* name;
        std::string reply;
    } replies[] = {
        {"OSC 11 ended by ST", "\x1b]11;rgb:1234/5678/9abc\x1b\\"},
        {"OSC 10 ended by BEL", "\x1b]10;rgb:ffff/ffff/ffff\x07"},
        {"OSC 52 clipboard reply of 9000 bytes", "\x1b]52;c;" + base64 + "\x07"},
        {"OSC 11 of 9000 digits", "\x1b]11;" + digits + "\x1b\\"},
        {"DCS of 9000 digits", "\x1bP1$r" + digits + "\x1b\\"},
        {"APC", "\x1b_Gi=31;" + digits + "\x1b\\"},
        {"PM", "\x1b^" + digits + "\x1b\\"},
        {"SOS", "\x1bX" + digits + "\x1b\\"},
        {"DCS holding BEL, Ctrl-C and bytes of UTF-8", "\x1bP\x07\x03" "5\xc3\xa9\x9c" "5\x1b\\"},
        {"CSI of 9000 parameters", "\x1b[" + digits + "m"},
        {"keyboard protocol answer of 9000 digits", "\x1b[?" + digits + "u"},
        {"key report of 9000 digits", "\x1b[" + digits + ";5u"},
        {"device attributes of 9000 bytes", "\x1b[?" + digits + ";22c"},
        {"SGR mouse report", "\x1b[<0;" + digits + ";5M"},
        {"X10 mouse report", "\x1b[M 5\xff"},
    };
    for (const auto& reply : replies) EXPECT_EQ(feed(reply.reply + "7"), Events{"7"}) << reply.name;
}

TEST_F(InputParserTest, StringsEndAbortAndGiveWayToTheNextSequence)
{
    // CAN and SUB abort a string; the key after it acts.
    EXPECT_EQ(feed("\x1b]52;c;QUJD\x18" "7"), Events{"7"});
    EXPECT_EQ(feed("\x1bP55\x1a" "7"), Events{"7"});
    // ESC and anything but \ ends the string and begins what follows.
    EXPECT_EQ(feed("\x1b]11;rgb:12\x1b[A7"), (Events{"Up", "7"}));
    EXPECT_EQ(feed("\x1bP55\x1b\x1b"), Events{"Esc"});
    // BEL ends only an OSC.
    EXPECT_EQ(feed("\x1bP5\x07" "5\x1b\\7"), Events{"7"});
    // A CSI ends at a byte that cannot be in one; ESC in it begins anew.
    EXPECT_EQ(feed("\x1b[12\x1b[B"), Events{"Down"});
    EXPECT_EQ(feed("\x1b[12\x18" "7"), Events{"7"});
}

TEST_F(InputParserTest, OutsideUtf8TheEightBitTerminatorEndsAString)
{
    InputParser latin{&recorder, false};
    for (char byte : std::string("\x1b]11;rgb:12\x9c" "7")) latin.feed_byte(static_cast<uint8_t>(byte));
    EXPECT_EQ(events, Events{"7"});
    events.clear();
    // In UTF-8 the same byte is part of the string.
    EXPECT_EQ(feed("\x1b]11;rgb:12\x9c" "7\x1b\\8"), Events{"8"});
}

TEST_F(InputParserTest, ASequenceThatStopsArrivingIsDroppedAfterItsLimit)
{
    EXPECT_EQ(feed("\x1b]52;c;QUJD"), Events{});
    EXPECT_EQ(parser.pause_limit_ms(), terminal::STRING_PAUSE_MS);
    parser.timed_out();
    EXPECT_EQ(feed("7"), Events{"7"});

    EXPECT_EQ(feed("\x1b[12"), Events{});
    EXPECT_EQ(parser.pause_limit_ms(), terminal::SEQUENCE_PAUSE_MS);
    parser.timed_out();
    EXPECT_EQ(feed("8"), Events{"8"});

    pushed = true;
    EXPECT_EQ(feed("\x1b[1"), Events{});
    EXPECT_EQ(parser.pause_limit_ms(), terminal::LATE_SEQUENCE_PAUSE_MS);
    EXPECT_EQ(feed("u"), Events{});  // the rest, late, still ends it
    EXPECT_EQ(parser.begun(), false);
}

TEST_F(InputParserTest, APasteIsTheBytesThatCame)
{
    EXPECT_EQ(feed("\x1b[200~42\x1b[201~7"), (Events{"paste:42", "7"}));
    // Controls, ESC, invalid UTF-8 and a false start of the end mark are text.
    EXPECT_EQ(feed("\x1b[200~4\x03\x1b\x1b[20\xfe\r5\xc3\x1b[201~"),
              (Events{std::string("paste:4\x03\x1b\x1b[20\xfe\r5\xc3")}));
    // A key curses found in the text counts as its bytes, one whose bytes
    // are gone as U+FFFD.
    EXPECT_EQ(feed("\x1b[200~1"), Events{});
    parser.feed_curses_key(259, "\x1bOA");
    parser.feed_curses_key(409, "");
    EXPECT_EQ(feed("2\x1b[201~"), Events{"paste:1\x1bOA\xef\xbf\xbd" "2"});
    // One whose end never comes ends after its pause as far as it came.
    EXPECT_EQ(feed("\x1b[200~12\x1b[20"), Events{});
    EXPECT_EQ(parser.pause_limit_ms(), terminal::PASTE_PAUSE_MS);
    parser.timed_out();
    EXPECT_EQ(events, Events{"paste:12\x1b[20"});
}

TEST_F(InputParserTest, APasteLongerThanItHoldsIsMarkedCutShort)
{
    std::vector<std::string> got = feed("\x1b[200~" + std::string(PASTE_MAX_BYTES + 10, '5') + "\x1b[201~7");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "paste:" + std::string(PASTE_MAX_BYTES, '5') + "(cut short)");
    EXPECT_EQ(got[1], "7");
}

TEST_F(InputParserTest, KeysCursesDecoded)
{
    parser.feed_curses_key(259, "\x1bOA");
    EXPECT_EQ(events, Events{"curses:259"});
    events.clear();
    // After a lone ESC: Alt with the key, nothing.
    parser.feed_byte(0x1b);
    parser.feed_curses_key(259, "\x1bOA");
    EXPECT_EQ(events, Events{});
    // Inside a string, as its bytes: here they end it and begin SS3 A.
    EXPECT_EQ(feed("\x1b]11;rgb"), Events{});
    parser.feed_curses_key(259, "\x1bOA");
    EXPECT_EQ(events, Events{"Up"});
    events.clear();
    // Inside a string, a key curses read whose bytes end nothing (BS as
    // kbs) stays part of it.
    EXPECT_EQ(feed("\x1b]11;rgb"), Events{});
    parser.feed_curses_key(263, "\x08");
    EXPECT_EQ(feed("\x1b\\7"), Events{"7"});
}

TEST_F(InputParserTest, ForgetDropsWhatWasBegun)
{
    EXPECT_EQ(feed("\x1b[200~12"), Events{});
    parser.forget();
    EXPECT_EQ(feed("7"), Events{"7"});
}

}  // namespace
