// The catalogue's KeyCodes read back: what a program row's code presses.
#include <gtest/gtest.h>

#include "engine/buttons.h"

namespace {

TEST(Buttons, EveryKeyCodeLeadsBackToItsButton)
{
    // Button ids run from 1 to BUTTON_COUNT, and each one's code must read back as that button,
    // with the one swap noted below.
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        int want = b == BUTTON_ENTER_LOWER ? BUTTON_ENTER : b;  // a row's 36 presses the upper half
        EXPECT_EQ(button_of_keycode(button_keycode[b]), want) << "button " << b;
    }
}

// Each case pairs a code with the button it must press. BUTTON_NONE marks codes that press
// nothing, -1 among them.
TEST(Buttons, ACodePressesItsButtonOrNothing)
{
    const struct {
        int keycode;
        ButtonId button;
    } cases[] = {
        {46, BUTTON_ENTER_LOWER},  // the lower half's own place
        {43, BUTTON_PR}, {44, BUTTON_STO}, {0, BUTTON_0}, {10, BUTTON_DIVIDE},
        {17, BUTTON_NONE}, {19, BUTTON_NONE}, {27, BUTTON_NONE}, {37, BUTTON_NONE}, {47, BUTTON_NONE},
        {50, BUTTON_NONE}, {57, BUTTON_NONE}, {58, BUTTON_NONE}, {60, BUTTON_NONE}, {-1, BUTTON_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(button_of_keycode(c.keycode), c.button) << "code " << c.keycode;
}

// Numbers 1 to 40 are buttons here; 0, 41 and -1 fall outside and give BUTTON_NONE.
TEST(Buttons, ANumberBecomesAButtonOnlyInsideTheFace)
{
    const struct {
        int number;
        ButtonId button;
    } cases[] = {
        {1, BUTTON_SQRT}, {40, BUTTON_ADD}, {36, BUTTON_ENTER_LOWER}, {0, BUTTON_NONE}, {41, BUTTON_NONE}, {-1, BUTTON_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(button_of_number(c.number), c.button) << "number " << c.number;
    // Position (4, 10) lies on ADD, and (5, 1) lies on no button.
    EXPECT_EQ(button_at(4, 10), BUTTON_ADD);
    EXPECT_EQ(button_at(5, 1), BUTTON_NONE);
}

}  // namespace
