// Keys of other keyboards, added in the user's key map file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/user_keys.h"
#include "engine/calc_state.h"
#include "engine/machine.h"
#include "files/data_log.h"
#include "files/key_map.h"
#include "files/key_map_file.h"
#include "platform/test_platform.h"
#include "screen/face.h"
#include "tests/engine_fixture.h"
#include "tests/scratch_dir.h"

namespace {

// The map a text states, as key_map_text writes it back, or the fault as
// "line N: message".
std::string outcome(const std::string& text)
{
    KeyMap map;
    Fault fault;
    if (parse_key_map(text, key_is_taken, &map, &fault)) return key_map_text(map);
    EXPECT_TRUE(map.bindings.empty()) << "a refused map adds no key";
    return "line " + std::to_string(fault.at) + ": " + fault.message;
}

TEST(KeyMapText, LinesAreReadOrRefusedWithTheFirstFaultsLine)
{
    const struct {
        const char* text;
        const char* outcome;
    } cases[] = {
        // read: names in any of -e's spellings come back as ASCII names
        {"\u00FC y^x\n", "\u00FC y^x\n"},
        {"# German\n\n   \r\n \u00E4\tx<>y  \r\n\u00F6 FIX\r\n\u00DF \u221Ax", "\u00E4 x<>y\n\u00F6 FIX\n\u00DF sqrt\n"},
        {"\xEF\xBB\xBF\u00E9 ->H\nj lastx\n\u20AC RAN#\n", "\u00E9 >H\nj LASTx\n\u20AC RAN#\n"},
        {"", ""},
        {"# nothing but a comment\n", ""},
        // refused
        {"\u00FC\n", "line 1: a key, a blank and a name expected"},
        {"\u00FC y^x 2\n", "line 1: a key, a blank and a name expected"},
        {"# two code points\nu\u0308 y^x\n", "line 2: \"u\u0308\" is not one character"},
        {"ab y^x", "line 1: \"ab\" is not one character"},
        {"\xFC y^x", "line 1: \"\\xfc\" is not UTF-8"},
        {"\u00A0 y^x", "line 1: U+00A0 is a control or a blank, not a key"},
        {"\x01 y^x", "line 1: U+0001 is a control or a blank, not a key"},
        {"\x12 y^x", "line 1: U+0012 is a control or a blank, not a key"},  // Ctrl-R: redo
        // Format characters: invisible, and the bidi ones reorder what follows.
        {"\u2066 y^x", "line 1: U+2066 is an invisible format character, not a key"},
        {"\u2069 y^x", "line 1: U+2069 is an invisible format character, not a key"},
        {"\u061C y^x", "line 1: U+061C is an invisible format character, not a key"},
        {"\u200D y^x", "line 1: U+200D is an invisible format character, not a key"},
        {"\U000E0001 y^x", "line 1: U+E0001 is an invisible format character, not a key"},
        {"\U0001343F y^x", "line 1: U+1343F is an invisible format character, not a key"},
        // ... and no message shows one raw: escaped, or cut before its escape.
        {"\u00FC \u2067", "line 1: unknown name \"\\xe2\\x81\\xa7\""},
        {"\u202Ex y^x", "line 1: \"...\" is not one character"},
        {"\u00FC power", "line 1: unknown name \"power\""},
        {"\u00FC 7", "line 1: unknown name \"7\""},
        {"\u00FC y^x\n\nS sqrt\n", "line 3: \"S\" is already a key"},
        {"s sqrt", "line 1: \"s\" is already a key"},
        {"+ sqrt", "line 1: \"+\" is already a key"},
        {"^ sqrt", "line 1: \"^\" is already a key"},
        {"\u00FC y^x\n\u00FC sqrt\n", "line 2: \"\u00FC\" is already mapped on line 1"},
        {"S sqrt\nab y^x\n", "line 1: \"S\" is already a key"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.outcome) << c.text;
}

TEST(KeyMapText, WhatItWritesReadsBackAsTheSameMap)
{
    // The text mixes face names, ASCII aliases and second-plane functions, so the round trip
    // covers both planes and every spelling kind.
    const char* text = "\u00FC y^x\n\u00E4 x<>y\n\u00F6 ENG\n\u00DF sigma-\n";
    KeyMap first, second;
    Fault fault;
    ASSERT_TRUE(parse_key_map(text, key_is_taken, &first, &fault)) << fault.message;
    ASSERT_TRUE(parse_key_map(key_map_text(first), key_is_taken, &second, &fault)) << fault.message;
    // Checking the count first keeps the loop from indexing past second's bindings if the written
    // text lost a line; order must match as well as content.
    ASSERT_EQ(second.bindings.size(), 4u);
    for (size_t i = 0; i < first.bindings.size(); ++i) {
        EXPECT_EQ(second.bindings[i].key, first.bindings[i].key);
        EXPECT_EQ(second.bindings[i].word.button, first.bindings[i].word.button);
        EXPECT_EQ(second.bindings[i].word.second, first.bindings[i].word.second);
    }
}

// Sets or unsets one variable for the life of a test, as it was after.
class Environment {
public:
    // A nullptr value unsets the variable rather than setting it empty, which the path cases below
    // rely on to tell unset from "".
    Environment(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value is copied at once, because a later setenv may change the storage getenv
        // returned.
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        // had_ keeps "unset" apart from "set to empty", so the destructor puts back exactly the
        // earlier state.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; each caller passes a string
    // literal.
    const char* name_;
    bool had_;
    std::string old_;
};

TEST(KeyMapFile, ItsPlaceFollowsXdgConfigHomeThenHome)
{
    // XDG_CONFIG_HOME is used only when it is absolute; empty or relative falls back to HOME plus
    // "/.config", and with no usable HOME the path is "" (no file to read).
    const struct {
        const char* config;
        const char* home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/mero/keys"},
        {nullptr, "/home/u", "/home/u/.config/mero/keys"},
        {"", "/home/u", "/home/u/.config/mero/keys"},
        {"cfg", "/home/u", "/home/u/.config/mero/keys"},
        {"relative/cfg", nullptr, ""},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // Both objects are destroyed at the end of each iteration, so no case sees the variables a
        // previous case set.
        Environment config("XDG_CONFIG_HOME", c.config), home("HOME", c.home);
        EXPECT_EQ(key_map_path(), c.path) << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(KeyMapFile, OnlyASmallRegularFileIsRead)
{
    ScratchDir dir;
    KeyMapFile missing, beyond_a_file;
    Fault none;
    // A missing file is success with found false: no map and no fault.
    EXPECT_TRUE(read_key_map_file(dir.path() + "/keys", key_is_taken, &missing, &none));
    EXPECT_FALSE(missing.found);
    write_file("plain", "");
    // "plain" is a regular file, so a path through it cannot exist; that too counts as no file,
    // not as a fault.
    EXPECT_TRUE(read_key_map_file(dir.path() + "/plain/mero/keys", key_is_taken, &beyond_a_file, &none));
    EXPECT_FALSE(beyond_a_file.found);

    ASSERT_EQ(mkfifo("fifo", 0600), 0);  // opened for reading, it would wait for a writer
    ASSERT_EQ(mkdir("dir", 0700), 0);
    write_file("big", std::string(KEY_MAP_MAX_BYTES - 10, '#') + "\n\u00FC y^x\n");
    // One byte over the limit, so the size check refuses it before any parsing.
    write_file("bigger", std::string(KEY_MAP_MAX_BYTES + 1, '#'));
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"fifo", "is a FIFO"},
        {"dir", "is a directory"},
        {"bigger", "is larger than 64 KiB"},
        {"big", nullptr},
    };
    for (const auto& c : cases) {
        KeyMapFile file;
        Fault fault;
        bool read = read_key_map_file(dir.path() + "/" + c.name, key_is_taken, &file, &fault);
        // found is true even for the refused entries: something exists at the path, it just is not
        // a readable map.
        EXPECT_TRUE(file.found) << c.name;
        ASSERT_EQ(!read, c.fault != nullptr) << c.name;
        if (c.fault) {
            EXPECT_EQ(fault.at, 0) << c.name;
            EXPECT_EQ(fault.message, c.fault) << c.name;
        } else {
            EXPECT_EQ(file.map.bindings.size(), 1u) << c.name;
        }
    }
}

class UserKeysTest : public EngineTest {
protected:
    void use(const char* text)
    {
        KeyMap map;
        Fault fault;
        // An ASSERT inside this helper returns only from use, not from the calling test.
        ASSERT_TRUE(parse_key_map(text, key_is_taken, &map, &fault)) << fault.message;
        use_key_map(map);
    }
};

TEST_F(UserKeysTest, AMappedKeyPressesItsButtonAsTheFaceDoes)
{
    use("\u00FC y^x\n\u00E4 x^2\n\u00F6 2ndF\n");
    // 2 ENTER 3 then y^x gives 2^3 = 8.
    press("2 ENTER 3 \u00FC");
    EXPECT_EQ(calc.x, 8.0);
    press("\u00E4");  // a second function: 2ndF is set for it
    // x^2 is SQRT's second function, so the mapped key supplies the 2ndF itself: 8 squared is 64,
    // and the shift is cleared afterwards as after a face press.
    EXPECT_EQ(calc.x, 64.0);
    EXPECT_EQ(calc.shift, 0);
    // 1.5 hours read as >H.MS is 1 hour 30 minutes, shown as 1.30.
    press("1 . 5 \u00F6 \u00FC");  // after 2ndF, as y^x's cap: >H.MS
    EXPECT_NEAR(calc.x, 1.3, 1e-12);
    EXPECT_EQ(calc.shift, 0);
}

TEST_F(UserKeysTest, KeysNotInTheMapDoNothing)
{
    use("\u00FC y^x\n");
    // Ü is not ü: mapped keys are told apart by case, and neither unmapped key changes x.
    press("5 \u00E4 \u00DC");
    EXPECT_EQ(calc.x, 5.0);
    // An empty map replaces the earlier one, so ü stops acting too.
    use_key_map(KeyMap{});
    press("\u00FC");
    EXPECT_EQ(calc.x, 5.0);
}

// In PRGM mode a mapped key records what its button records from the face:
// a cap click for a primary function, a strip click for a second one.
TEST_F(UserKeysTest, AMappedKeyRecordsTheRowsOfItsButton)
{
    use("\u00FC y^x\n\u00E4 FIX\n");
    // ü records y^x and ä records FIX, a second function, followed by its digit argument 2.
    press("P/R \u00FC \u00E4 2 P/R");
    std::string mapped = row_text(1) + "|" + row_text(2);

    // SetUp gives a fresh calculator, so the same program is keyed again from the face: y^x by
    // name, then a click on 7's strip row for FIX.
    SetUp();
    press("P/R y^x");
    test_platform::push_click(button_col(button_face_col(BUTTON_7)) + 1, strip_row(button_face_row(BUTTON_7)));
    press("2 P/R");
    EXPECT_EQ(mapped, row_text(1) + "|" + row_text(2));
    // The rows must differ, so the equality above cannot pass merely because both rows are blank.
    EXPECT_NE(row_text(1), row_text(2));
}

// The data log takes standard error over, so the keys run in a child.
std::string log_of(const std::string& dir, const char* map, void (*keys)())
{
    std::string log = dir + "/data.log";
    // EXPECT_EXIT runs the block in a child process, so the child's map, log and working directory
    // never reach the parent; the child must exit with code 0, whatever it writes to standard
    // error.
    EXPECT_EXIT(
        {
            KeyMap m;
            Fault fault;
            parse_key_map(map, key_is_taken, &m, &fault);
            use_key_map(m);
            if (chdir(dir.c_str()) != 0) std::_Exit(1);
            Fault log_fault;
            open_data_log("Tue Dec 15 03:56:51 2026\n", DEFAULT_LOG_LIMIT, &log_fault);
            keys();
            run_loop();
            close_data_log();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(log, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Removing the log keeps the next call in the same directory from reading this run's lines.
    std::remove(log.c_str());
    return ss.str();
}

TEST_F(UserKeysTest, AMappedKeyIsLoggedAsItsButtonsPress)
{
    ScratchDir dir;
    std::string mapped = log_of(dir.path(), "\u00E4 x^2\n\u00FC y^x\n", [] { queue_sequence("3 \u00E4 2 \u00FC"); });
    std::string face = log_of(dir.path(), "", [] {
        queue_sequence("3");
        test_platform::push_click(button_col(button_face_col(BUTTON_SQRT)) + 1, strip_row(button_face_row(BUTTON_SQRT)));
        queue_sequence("2 y^x");
    });
    // The mapped run must log x² of 3 as 9.0000000000E+00, not just end with the same x.
    EXPECT_NE(mapped.find("\r\n11\tx\xFD\t 9.0000000000E+00"), std::string::npos) << mapped;
    // The face run presses the same functions by a strip click and by name (3 squared, then y^x
    // with 2), so equal logs mean a mapped key is logged exactly as its button.
    EXPECT_EQ(mapped, face);
}

// The notice loading the map gives the face: "" for none.
std::string loading_notice()
{
    Fault refused;
    // A true result means nothing to say, including when there is no file.
    return load_user_keys(&refused) ? "" : refused.message;
}

TEST_F(UserKeysTest, ARefusedMapIsNamedOnceAndTheBuiltInKeysStay)
{
    ScratchDir dir;
    Environment config("XDG_CONFIG_HOME", dir.path().c_str());
    ASSERT_EQ(mkdir("mero", 0700), 0);
    write_file("mero/keys", "\u00FC y^x\nS sqrt\nab sqrt\n");
    EXPECT_EQ(loading_notice(), "keys line 2: \"S\" is already a key; using the built-in keys");
    write_file("mero/keys", "\u00FC y^x\n\u00FC sqrt\n");
    // The screen's code page has a glyph for the key.
    EXPECT_EQ(loading_notice(), "keys line 2: \"\x81\" is already mapped on line 1; using the built-in keys");
    // With the map refused, S keeps its built-in STO: 4 is stored in register 1, then ü does
    // nothing, leaving 5.
    press("4 S 1 5 \u00FC");
    EXPECT_EQ(calc.x, 5.0) << "no key of the refused map";
    EXPECT_EQ(calc.reg[1], 4.0) << "S is STO";

    write_file("mero/keys", "\u00FC y^x\n");
    EXPECT_EQ(loading_notice(), "");
    // After the valid map is loaded, ü raises 2 to the 3rd: 8.
    press("CLx 2 ENTER 3 \u00FC");
    EXPECT_EQ(calc.x, 8.0);
    ASSERT_EQ(unlink("mero/keys"), 0);
    EXPECT_EQ(loading_notice(), "") << "no file, nothing said";
    // With the file gone the map is gone too: a ü still mapped to y^x would change x.
    press("\u00FC");
    EXPECT_EQ(calc.x, 8.0);
}

}  // namespace
