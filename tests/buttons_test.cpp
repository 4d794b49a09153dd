// The catalogue's KeyCodes read back: what a program row's code presses.
#include <gtest/gtest.h>

#include "engine/buttons.h"

namespace {

TEST(Buttons, EveryKeyCodeLeadsBackToItsButton)
{
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        int want = b == BUTTON_ENTER_LOWER ? BUTTON_ENTER : b;  // a row's 36 presses the upper half
        EXPECT_EQ(button_of_keycode(button_keycode[b]), want) << "button " << b;
    }
}

TEST(Buttons, ACodePressesItsButtonOrNothing)
{
    const struct {
        int keycode;
        int button;
    } cases[] = {
        {46, BUTTON_ENTER_LOWER},  // the lower half's own place
        {43, BUTTON_PR}, {44, BUTTON_STO}, {0, BUTTON_0}, {10, BUTTON_DIVIDE},
        {17, 0}, {19, 0}, {27, 0}, {37, 0}, {47, 0}, {50, 0}, {57, 0}, {58, 0}, {60, 0}, {-1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(button_of_keycode(c.keycode), c.button) << "code " << c.keycode;
}

}  // namespace
