// Key reports of the progressive keyboard protocol and the answers about
// it, as the terminal backend reads them; and the ESC wait from ESCDELAY.
#include <gtest/gtest.h>

#include "platform/escape_wait.h"
#include "platform/key_reports.h"

namespace {

using terminal::ReportedKey;

constexpr ReportedKey nothing{ReportedKey::nothing, {}, 0};
constexpr ReportedKey key(KeyName name) { return ReportedKey{ReportedKey::key, named_key(name), 0}; }
constexpr ReportedKey typed(char32_t ch) { return ReportedKey{ReportedKey::character, {}, ch}; }

struct Report {
    const char* parameters;  // between CSI and u
    ReportedKey meaning;
};

const Report reports[] = {
    // ESC and the keys the protocol sends raw unless modified.
    {"27", key(KeyName::escape)},
    {"13", typed('\r')},
    {"9", typed('\t')},
    {"127", typed(127)},
    // Ctrl+letter is the control character typed raw; Ctrl-C, -Z, -L, -R
    // and the others alike.
    {"99;5", typed(3)},
    {"122;5", typed(26)},
    {"108;5", typed(12)},
    {"114;5", typed(18)},
    {"97;5", typed(1)},
    // The keypad, both ends of its range, and its arrows.
    {"57399", typed('0')},
    {"57400", typed('1')},
    {"57408", typed('9')},
    {"57409", typed('.')},
    {"57410", typed('/')},
    {"57411", typed('*')},
    {"57412", typed('-')},
    {"57413", typed('+')},
    {"57414", typed('\r')},
    {"57419", key(KeyName::up)},
    {"57420", key(KeyName::down)},
    {"57421", key(KeyName::page_up)},
    {"57422", key(KeyName::page_down)},
    {"57398", nothing},
    {"57415", nothing},
    // Sub-fields, explicit plain modifiers, lock states and events: a
    // press or a repeat acts, a release does not.
    {"27:27", key(KeyName::escape)},
    {"27;1", key(KeyName::escape)},
    {"99:67;5", typed(3)},
    {"99;5:1", typed(3)},
    {"99;5:2", typed(3)},
    {"99;5:3", nothing},
    {"27;1:3", nothing},
    {"27;65", key(KeyName::escape)},   // Caps Lock on
    {"57400;129", typed('1')},         // Num Lock on
    {"99;69", typed(3)},               // Ctrl with Caps Lock
    {"27;1;27", key(KeyName::escape)}, // with the text field
    // Modifiers the calculator does not use make a key mean nothing.
    {"27;2", nothing},   // Shift
    {"27;3", nothing},   // Alt
    {"57400;2", nothing},
    {"99;6", nothing},   // Ctrl+Shift
    {"99;7", nothing},   // Ctrl+Alt
    {"99;13", nothing},  // Ctrl+Super
    {"13;5", nothing},
    {"91;5", nothing},   // Ctrl+[ is no ESC here
    {"67;5", nothing},   // only the unshifted letter comes with Ctrl
    // Other keys, and what is no key report.
    {"97", nothing},
    {"57441", nothing},
    {"", nothing},
    {";5", nothing},
    {"99;0", nothing},
    {"x", nothing},
    {"27;x", nothing},
    {"27;1:x", nothing},
    {"99999999;5", nothing},
    {"?1", nothing},
    {">1", nothing},
};

TEST(KeyReports, MeanTheKeysTheyName)
{
    for (const Report& report : reports)
        EXPECT_EQ(terminal::key_of_report(report.parameters), report.meaning) << "CSI " << report.parameters << " u";
}

// The page keys keep their CSI 5 ~ and CSI 6 ~ under the protocol.
TEST(KeyReports, TildeFormsMeanThePageKeysUnmodified)
{
    const Report tilde_reports[] = {
        {"5", key(KeyName::page_up)},
        {"6", key(KeyName::page_down)},
        {"5;1", key(KeyName::page_up)},
        {"6;129", key(KeyName::page_down)},  // Num Lock on
        {"5;1:2", key(KeyName::page_up)},    // a repeat
        {"5;1:3", nothing},                  // a release
        {"5;5", nothing},                    // Ctrl
        {"6;2", nothing},                    // Shift
        {"2", nothing},                      // Insert
        {"3", nothing},                      // Delete
        {"200", nothing},
        {"", nothing},
        {"5;", key(KeyName::page_up)},
        {"x", nothing},
    };
    for (const Report& report : tilde_reports)
        EXPECT_EQ(terminal::key_of_tilde_report(report.parameters), report.meaning) << "CSI " << report.parameters << " ~";
}

TEST(KeyReports, AnswersAreToldFromKeysAndFromEachOther)
{
    EXPECT_TRUE(terminal::is_protocol_answer("?0", 'u'));
    EXPECT_TRUE(terminal::is_protocol_answer("?31", 'u'));
    EXPECT_FALSE(terminal::is_protocol_answer("?", 'u'));
    EXPECT_FALSE(terminal::is_protocol_answer("0", 'u'));
    EXPECT_FALSE(terminal::is_protocol_answer("?1;2", 'u'));
    EXPECT_FALSE(terminal::is_protocol_answer("?0", 'c'));

    EXPECT_TRUE(terminal::is_device_attributes("?62;22;52", 'c'));
    EXPECT_TRUE(terminal::is_device_attributes("?6", 'c'));
    EXPECT_FALSE(terminal::is_device_attributes(">1;10;0", 'c'));  // secondary attributes
    EXPECT_FALSE(terminal::is_device_attributes("?62", 'u'));
}

TEST(EscapeWait, FollowsEscdelayWithinReason)
{
    struct Case {
        const char* escdelay;
        int ms;
    };
    const Case cases[] = {
        {nullptr, terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"0", 0},
        {"25", 25},
        {"500", 500},
        {"2000", 2000},
        {"2001", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"99999999999999999999", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"-5", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"10ms", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {" 10", terminal::ESCAPE_WAIT_DEFAULT_MS},
        {"1e3", terminal::ESCAPE_WAIT_DEFAULT_MS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminal::escape_wait_ms(c.escdelay), c.ms) << (c.escdelay ? c.escdelay : "(unset)");
}

}  // namespace
