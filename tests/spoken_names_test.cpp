// The buttons' spoken names: one for every function, none shared, and
// the README's list is the catalogue's.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "engine/buttons.h"
#include "engine/spoken_button.h"
#include "tests/scratch_dir.h"

namespace {

TEST(SpokenNames, EveryFunctionHasItsOwn)
{
    std::map<std::string, std::string> owner;  // spoken name -> the function's code page 437 name
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        if (b == BUTTON_ENTER_LOWER) continue;  // the same key as BUTTON_ENTER
        for (bool second : {false, true}) {
            const ButtonPlane& plane = button_plane(static_cast<ButtonId>(b), second);
            std::string spoken = plane.spoken ? plane.spoken : "";
            EXPECT_FALSE(spoken.empty()) << "button " << b << (second ? " second" : " primary");
            auto [it, fresh] = owner.emplace(spoken, plane.name);
            EXPECT_TRUE(fresh) << "\"" << spoken << "\" is said for both " << it->second << " and " << plane.name;
        }
    }
    EXPECT_EQ(button_catalogue[BUTTON_ENTER_LOWER].primary.spoken, button_catalogue[BUTTON_ENTER].primary.spoken);
}

TEST(SpokenNames, TheMarkersLineSaysBothFunctions)
{
    EXPECT_EQ(spoken_button(BUTTON_SQRT), "square root; second: x squared");
    EXPECT_EQ(spoken_button(BUTTON_ENTER_LOWER), "enter; second: last x");
}

// The section's numbered list, "26. enter; second: last x", one line per
// button in order.
TEST(SpokenNames, TheReadmeListsTheCatalogue)
{
    std::string text = read_file(std::string(MERO_GOLDEN_DIR) + "/../../README.md");
    size_t section = text.find("\n## With a screen reader\n");
    ASSERT_NE(section, std::string::npos);
    size_t end = text.find("\n## ", section + 1);
    std::string body = text.substr(section, end - section);

    std::map<int, std::string> listed;
    std::regex item(R"(\n(\d+)\. ([^\n]*))");
    for (std::sregex_iterator it(body.begin(), body.end(), item), stop; it != stop; ++it)
        listed[std::stoi((*it)[1])] = (*it)[2];
    EXPECT_EQ(listed.size(), static_cast<size_t>(BUTTON_COUNT));
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        EXPECT_EQ(listed[b], spoken_button(static_cast<ButtonId>(b))) << "README line " << b;
}

}  // namespace
