// Every function of the face from the keyboard, typed through the input
// loop and read back as the names the data log gives the presses.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/face_waits.h"
#include "app/input_loop.h"
#include "app/key_chart.h"
#include "app/shortcuts.h"
#include "app/views.h"
#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "platform/test_platform.h"
#include "tests/engine_fixture.h"

namespace {

// The keys of every button, as the user types them: cap, strip.  "F x"
// is 2ndF's key, then x.
struct FaceKeys {
    ButtonId button;
    const char* cap;
    const char* strip;
};
const FaceKeys face_keys[] = {
    {BUTTON_SQRT, "Q", "F Q"}, {BUTTON_EXP, "N", "F N"}, {BUTTON_POW10, "D", "F D"},
    {BUTTON_Y_POW_X, "^", "F ^"}, {BUTTON_RECIPROCAL, "\\", "F \\"}, {BUTTON_CHS, "C", "P"},
    {BUTTON_7, "7", "F 7"}, {BUTTON_8, "8", "F 8"}, {BUTTON_9, "9", "F 9"},
    {BUTTON_DIVIDE, "/", "F /"}, {BUTTON_PERCENT, "%", "F %"}, {BUTTON_GTO, "G", "F G"},
    {BUTTON_SIN, "I", "F I"}, {BUTTON_COS, "O", "F O"}, {BUTTON_TAN, "A", "F A"},
    {BUTTON_EEX, "E", "!"}, {BUTTON_4, "4", "F 4"}, {BUTTON_5, "5", "F 5"},
    {BUTTON_6, "6", "F 6"}, {BUTTON_MULTIPLY, "*", "F *"}, {BUTTON_RUN_STOP, "=", "F ="},
    {BUTTON_SST, ">", "F >"}, {BUTTON_ROLL_DOWN, "T", "~"}, {BUTTON_SWAP, "X", "F X"},
    {BUTTON_CLX, "Z", "F Z"}, {BUTTON_ENTER, "Enter", "L"}, {BUTTON_1, "1", "F 1"},
    {BUTTON_2, "2", "F 2"}, {BUTTON_3, "3", "F 3"}, {BUTTON_SUBTRACT, "-", "F -"},
    {BUTTON_ON, "?", "F ?"}, {BUTTON_2NDF, "F", "F F"}, {BUTTON_PR, "W", "F W"},
    {BUTTON_STO, "S", "["}, {BUTTON_RCL, "R", "]"}, {BUTTON_ENTER_LOWER, "Enter", "L"},
    {BUTTON_0, "0", "F 0"}, {BUTTON_POINT, ".", "F ."}, {BUTTON_SIGMA_PLUS, "#", "F #"},
    {BUTTON_ADD, "+", "F +"},
};

const FaceKeys& keys_of_button(ButtonId button)
{
    static const FaceKeys none{BUTTON_NONE, "", ""};
    for (const FaceKeys& k : face_keys)
        if (k.button == button) return k;
    ADD_FAILURE() << "no keys listed for button " << button;
    return none;
}

std::vector<std::string> presses;  // data-log names since the last clear

// The face's own answer, after the presses the outcome holds are noted.
void record_presses(const PressOutcome& outcome)
{
    for (int i = 0; i < presses_kept(outcome); ++i) {
        const LoggedPress& p = outcome.presses[i];
        if (is_button(p.button)) presses.push_back(p.second ? second_name(p.button) : primary_name(p.button));
    }
    answer_on_face(outcome);
}

// A screen or a message waiting for its key gets one.
void answer_waits()
{
    if (test_platform::queued() == 0) test_platform::push_keys(" ");
}

class KeyboardTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        face_presses.answer = record_presses;
        test_platform::set_read_key_hook(answer_waits);
        presses.clear();
    }
    void TearDown() override
    {
        face_presses.answer = answer_on_face;
        test_platform::set_read_key_hook(nullptr);
    }

    // A fresh calculator in the mode, with a program of blank rows: a run
    // or a step presses nothing of its own.
    void start_in(CalcMode mode)
    {
        SetUp();
        for (int row = 1; row < PROGRAM_ROWS; ++row)
            for (int field = 0; field < 3; ++field) set_program_field(machine.program, row, field, "  ");
        calc.calc_mode = mode;
    }
};

Key typed_key(const std::string& word)
{
    if (word == "Enter") return named_key(KeyName::enter);
    return char_key(word[0]);
}

// The keys of a "F Q"-like text, the letters in the case asked for.
std::vector<Key> keys_of(const std::string& text, bool lower)
{
    std::vector<Key> keys;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        Key k = typed_key(word);
        if (lower && k.name == KeyName::character) k.ch = static_cast<char>(std::tolower(k.ch));
        keys.push_back(k);
    }
    return keys;
}

bool has_letter(const std::string& text)
{
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) && text != "Enter") return true;
    return false;
}

TEST_F(KeyboardTest, EveryFunctionOfBothPlanesHasItsKeysInEveryCaseAndMode)
{
    for (CalcMode mode : {MODE_EXEC, MODE_PRGM}) {
        for (int n = 1; n <= BUTTON_COUNT; ++n) {
            ButtonId b = button_of_number(n);
            for (bool second : {false, true}) {
                const char* text = second ? keys_of_button(b).strip : keys_of_button(b).cap;
                const char* name = second ? second_name(b) : primary_name(b);
                for (bool lower : {false, true}) {
                    if (lower && !has_letter(text)) continue;
                    start_in(mode);
                    for (Key k : keys_of(text, lower)) test_platform::push_key(k);
                    run_loop();
                    std::vector<std::string> want;
                    if (keys_of(text, false).size() == 2) want.push_back("2ndF");
                    want.push_back(name);
                    EXPECT_EQ(presses, want) << "button " << b << (second ? " strip" : " cap") << ", keys " << text
                                             << (lower ? " (lower case)" : "")
                                             << (mode == MODE_EXEC ? " in EXEC mode" : " in PRGM mode");
                }
            }
        }
    }
}

// The chart in --help and the documentation is built from the routes.
TEST_F(KeyboardTest, TheChartShowsTheKeysThatReachEachFunction)
{
    for (int n = 1; n <= BUTTON_COUNT; ++n) {
        ButtonId b = button_of_number(n);
        EXPECT_EQ(route_text(key_route(b, false)), keys_of_button(b).cap) << "button " << b;
        EXPECT_EQ(route_text(key_route(b, true)), keys_of_button(b).strip) << "button " << b;
    }
}

TEST_F(KeyboardTest, NoKeyMeansTwoThingsAndLettersWorkInBothCases)
{
    std::map<std::string, int> uses;
    for (const Shortcut& s : all_shortcuts()) {
        if (s.name != KeyName::character) {
            ++uses["named " + std::to_string(static_cast<int>(s.name))];
            continue;
        }
        for (const char* c = s.chars; *c; ++c) {
            ++uses[std::string(1, *c)];
            if (std::isalpha(static_cast<unsigned char>(*c))) {
                char other = std::islower(static_cast<unsigned char>(*c)) ? static_cast<char>(std::toupper(*c))
                                                                           : static_cast<char>(std::tolower(*c));
                EXPECT_NE(std::string(s.chars).find(other), std::string::npos) << "letter " << *c << " in one case only";
            }
        }
    }
    for (const auto& [key, count] : uses) EXPECT_EQ(count, 1) << "key " << key << " has " << count << " entries";
}

// Every key that presses a button is how some function is reached, so
// the chart shows every one of them.
TEST_F(KeyboardTest, EveryPressingKeyIsInTheChart)
{
    for (const Shortcut& s : all_shortcuts()) {
        if (s.action != DO_PRESS) continue;
        bool shown = false;
        for (int n = 1; n <= BUTTON_COUNT; ++n)
            for (bool second : {false, true}) shown |= key_route(button_of_number(n), second).key == &s;
        EXPECT_TRUE(shown) << "entry " << s.chars << " for button " << s.button;
    }
}

// Backspace stays CLx in EXEC mode only; Z is CLx in every mode, also
// while a program runs.
TEST_F(KeyboardTest, ClxHasAKeyWhileAProgramRuns)
{
    const struct {
        const char* key;
        double x;
        std::vector<std::string> presses;
    } cases[] = {
        {"Z", 0.0, {"R/S", "CLx", "R/S"}},
        {"z", 0.0, {"R/S", "CLx", "R/S"}},
        {"BS", 5.0, {"R/S", "R/S"}},
    };
    for (const auto& c : cases) {
        SetUp();
        press("P/R GTO 0 1 P/R");  // row 1 jumps to itself: a run that never ends
        calc.x = 5.0;
        presses.clear();
        press(std::string("= ") + c.key + " =");
        EXPECT_EQ(calc.calc_mode, MODE_EXEC) << c.key;
        EXPECT_EQ(calc.x, c.x) << c.key;
        std::vector<std::string> keyed;  // the loop's own GTO presses left out
        for (const std::string& p : presses)
            if (p != "GTO") keyed.push_back(p);
        EXPECT_EQ(keyed, c.presses) << c.key;
    }
}

std::string source_file(const std::string& path)
{
    std::ifstream in(std::string(MERO_GOLDEN_DIR) + "/../../" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

// The README and the man page show the chart --help prints, not an older one.
TEST(KeyChart, TheDocumentationShowsTheCurrentChart)
{
    const std::string chart = key_chart();
    EXPECT_NE(source_file("README.md").find("```\n" + chart + "```\n"), std::string::npos) << chart;

    std::string man = source_file("doc/mero.1");
    for (auto [from, to] : {std::pair{"\\(rs", "\\"}, {"\\-", "-"}, {"\\(ha", "^"}, {"\\(ti", "~"}})
        man = replaced(man, from, to);
    EXPECT_NE(man.find(".nf\n" + chart + ".fi\n"), std::string::npos) << chart;
}

}  // namespace
