/*
 * Checks colours_wanted on each pairing of the three choices with NO_COLOR unset, empty and set.
 * On and off decide alone, and automatic gives colour unless NO_COLOR is non-empty.
 */
#include <gtest/gtest.h>

#include "app/colour_choice.h"

namespace {

TEST(ColourChoiceTest, OptionsOverrideNoColorWhichOnlyCountsWhenNotEmpty)
{
    struct Case {
        ColourChoice choice;
        const char* no_color;
        bool colours;
    } cases[] = {
        {ColourChoice::automatic, nullptr, true}, {ColourChoice::automatic, "", true},
        {ColourChoice::automatic, "1", false},    {ColourChoice::on, nullptr, true},
        {ColourChoice::on, "", true},             {ColourChoice::on, "1", true},
        {ColourChoice::off, nullptr, false},      {ColourChoice::off, "", false},
        {ColourChoice::off, "1", false},
    };
    // A null no_color prints as unset, since streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(colours_wanted(c.choice, c.no_color), c.colours)
            << "choice " << static_cast<int>(c.choice) << ", NO_COLOR " << (c.no_color ? c.no_color : "unset");
}

}  // namespace
