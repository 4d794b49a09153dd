// The same words through a script's run of keys (mero -e) and through the
// face's input loop, each from a fresh machine, compared after every
// word: one driver acts on every press and row, so the machines agree
// wherever the two front ends' documented policies do not differ.  Where
// they differ the case says so and the test checks the difference:
// - a number is a whole number to a script, as a result; the face types
//   it key by key, so what the typing counts is compared at the next word;
// - PSE passes at once in a script and is waited out on the face;
// - an error stops a script there with status 1, the words after it
//   undone; the face shows it, and once a key answers it goes on, a run
//   with its next row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/batch_run.h"
#include "app/face_waits.h"
#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/pending_key.h"
#include "files/key_words.h"
#include "platform/test_platform.h"
#include "screen/face.h"
#include "tests/engine_fixture.h"
#include "tests/fresh_state.h"

namespace {

struct Word {
    std::string text;
    // '!': the calculator refuses it, on both front ends.  '~': the
    // machines differ after it as the documented policies say.  '?': they
    // disagree after it where no documented policy says they may (below).
    char mark;
};

struct Case {
    const char* what;
    const char* words;
    // For a '~' or '?' word: the fields that differ.
    const char* differing = "";
};

const Case cases[] = {
    {"arithmetic and the stack", "2 ENTER 3 + 4 * x<>y Rdown ENTER CLx 7 - sqrt Lastx 1/x"},
    {"entry with EEX and CHS", "12.5 CHS ENTER -1.25e-2 * 4 + EEX 3 + 2 ENTER EEX -2 CHS / 5e2 ENTER 1.25 CHS +"},
    {"STO and RCL with digits", "7 STO 1 3 STO + 1 STO * 1 RCL 1 ENTER RCL 2 RCL 1 / FIX 2 pi SCI 3 ENG 1"},
    {"second functions", "2 LN e^x 30 SIN RAD pi COS 2ndF sqrt x! DEG Lastx >H.MS x^2 FRC"},
    {"a program recorded and run", "P/R 2 * R/S 1 + P/R 5 ENTER R/S R/S"},
    {"SST and GTO", "P/R 7 STO 1 RCL 1 * R/S 3 + P/R 2 ENTER GTO 00 SST SST SST SST GTO 02 SST BST R/S"},
    {"recording digits and GTO . in PRGM mode",
     "P/R 1 . 5 EEX 2 CHS + GTO . 01 SST -2.5e-3 P/R GTO 00 4 ENTER SST SST"},
    // The face waits each pause out on the fake clock, a script passes it:
    // both are compared once the run has stopped.
    {"PSE in a program", "P/R 1 - PSE x=0 R/S GTO 01 P/R 3 ENTER R/S"},
    // PREFX's three seconds, MEM's and HELP's screens are the face's waits.
    {"PREFX and the screens", "pi PREFX 2 * MEM HELP 3 +"},
    // The first error stops a script; the face goes on after the key.
    {"errors from keys", "4 CHS ENTER !sqrt 2 + 3 * !SIN-1 CLx !mean 1 +"},
    {"an error in a single step", "P/R sqrt 5 P/R 4 CHS ENTER GTO 00 !SST SST"},
    // The face's run goes on with the row after the error.
    {"an error in a run", "P/R sqrt 7 R/S P/R 9 CHS ENTER !R/S ENTER 1 +"},

    // Documented differences.  A number is one new number to a script, and
    // EEX after it starts another; the face types them on.
    {"two numbers in a row", "2 ~3", "x y"},
    {"EEX after a number", "5 ~EEX", "last_x"},
    // A click on the INT or FRC label keeps a pending STO; INT as a word
    // presses 2ndF, which ends it.
    {"INT after STO", "7.5 STO ~INT", "sto_pending"},

    // DISAGREEMENTS no documented policy explains, kept until it is decided
    // which front end is right; once one is mended its case fails here and
    // its '?' goes.  Each comes from a number a script enters whole (counts
    // of typing cleared, the value read as strtod reads it) where the face
    // types it key by key.
    // EEX on a result starts the mantissa 1 but keeps the decimals and the
    // point the last typed number left: the face shows 1.0 E+000 after
    // typing 3.5, a script 1 E+000.
    {"EEX on a result after a typed fraction", "1.25 ENTER 3.5 * ?EEX", "entry_decimals entry_has_point"},
    // EEX after ENTER keeps X as the mantissa and shows it with the typed
    // decimals: after 1.5 ENTER EEX 2 the face shows 1.5 E+002, mero -e
    // prints 2 E+002.
    {"EEX after ENTER on a fraction", "1.5 ENTER ?EEX", "entry_decimals entry_has_point"},
    // Typed, the exponent divides by ten a step at a time: the face's X is
    // -0.00030000000000000003, a script's -0.00029999999999999997.
    {"a typed negative exponent", "-3e-4 ?ENTER", "x y"},
};

std::vector<Word> words_of(const char* text)
{
    std::istringstream in(text);
    std::vector<Word> out;
    for (std::string token; in >> token;) {
        bool marked = token[0] == '!' || token[0] == '~' || token[0] == '?';
        out.push_back({marked ? token.substr(1) : token, marked ? token[0] : ' '});
    }
    return out;
}

std::string joined(const std::vector<Word>& words, size_t from, size_t to)
{
    std::string text;
    for (size_t i = from; i <= to; ++i) text += words[i].text + " ";
    return text;
}

bool is_number(const std::string& word) { return !find_key_word(word); }

// ------------------------------------------------------------ compare

struct Difference {
    std::string field;
    std::string values;
};

template <typename T>
void compare(std::vector<Difference>* out, const std::string& field, const T& face, const T& script)
{
    if (face == script) return;
    std::ostringstream values;
    values.precision(17);
    if constexpr (std::is_arithmetic_v<T>)
        values << "face " << +face << ", script " << +script;
    else
        values << "face \"" << face << "\", script \"" << script << "\"";
    out->push_back({field, values.str()});
}

// Every field that differs, by name.
std::vector<Difference> differences(const Machine& face, const Machine& script)
{
    std::vector<Difference> out;
    const CalcState& f = face.calc;
    const CalcState& s = script.calc;
#define FIELD(name) compare(&out, #name, f.name, s.name);
    FIELD(x) FIELD(y) FIELD(z) FIELD(t) FIELD(last_x)
    FIELD(cur_row) FIELD(last_row) FIELD(gto_record_digits) FIELD(gto_jump_digits) FIELD(gto_first_digit)
    FIELD(angle_mode) FIELD(display_format) FIELD(display_digits) FIELD(calc_mode)
    FIELD(entry_digit_count) FIELD(entry_decimals) FIELD(entry_exponent) FIELD(entry_has_point)
    FIELD(exponent_entry) FIELD(replace_x) FIELD(lift_pending)
    FIELD(shift) FIELD(sto_pending) FIELD(rcl_pending) FIELD(sto_op) FIELD(format_pending)
    FIELD(show_as_typed) FIELD(show_mantissa) FIELD(jump_taken) FIELD(pause_active) FIELD(pause_start)
#undef FIELD
    for (int r = 0; r < 10; ++r) compare(&out, "reg[" + std::to_string(r) + "]", f.reg[r], s.reg[r]);
    compare(&out, "program_title", std::string(f.program_title), std::string(s.program_title));
    for (int row = 0; row < PROGRAM_ROWS; ++row)
        for (int field = 0; field < 3; ++field)
            compare(&out, "row " + std::to_string(row) + " field " + std::to_string(field),
                    std::string(face.program.rows[row][field]), std::string(script.program.rows[row][field]));
    return out;
}

std::string field_names(const std::vector<Difference>& differences)
{
    std::string names;
    for (const Difference& d : differences) names += (names.empty() ? "" : " ") + d.field;
    return names;
}

std::string described(const std::vector<Difference>& differences)
{
    std::string text;
    for (const Difference& d : differences) text += "  " + d.field + ": " + d.values + "\n";
    return text;
}

// What typing counts (digits, decimals, the point) is read only while a
// number is typed, the decimals and the point also while its exponent is;
// once X is a result or is to be replaced the next digit starts afresh,
// and the counts are what the last typed number left.  A pause's start is
// a clock reading, read while the pause lasts: the face's clicks take time
// on the fake clock, a script's words none.
Machine with_unread_fields_cleared(Machine m)
{
    CalcState& c = m.calc;
    bool finished = c.lift_pending || c.replace_x;
    if (finished) c.entry_digit_count = 0;
    if (finished && !c.exponent_entry) c.entry_decimals = c.entry_has_point = 0;
    if (!c.pause_active) c.pause_start = 0;
    return m;
}

// A number the face is typing and a script entered whole: the typing is
// not compared, nor X while its exponent is typed (the face applies it
// when the number ends).
Machine without_typing(Machine m, bool exponent_typed)
{
    CalcState& c = m.calc;
    c.entry_digit_count = c.entry_decimals = c.entry_exponent = 0;
    c.entry_has_point = c.exponent_entry = c.replace_x = c.lift_pending = c.show_as_typed = 0;
    if (exponent_typed) c.x = 0;
    return m;
}

// ------------------------------------------------------------- script

Machine fresh_machine()
{
    reset_all_state();
    return machine;
}

struct ScriptSide {
    // After each word: what the face is to agree with.  After an error a
    // new run begins from the machine it left, as a user would go on: for
    // an error in a run, with R/S, which takes the run up at its next row.
    std::vector<Machine> after;
    std::vector<size_t> errors;  // the words a run stopped at
    Machine first_stop;          // the machine the first error left
};

// Each word is the last of a run from the fresh machine, or from where
// the last error left it.
ScriptSide through_script(const std::vector<Word>& words)
{
    ScriptSide side;
    Machine start = fresh_machine();
    size_t from = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string text = joined(words, from, i);
        reset_all_state();
        machine = start;
        BatchOutcome out = run_batch(text, script_run_policy(0), false);
        if (out.status != ExitStatus::failed) {
            EXPECT_EQ(out.status, ExitStatus::done) << text << ": " << batch_stop_text(out);
            side.after.push_back(machine);
            continue;
        }
        EXPECT_EQ(out.word, words[i].text) << text << ": " << batch_stop_text(out);
        if (side.errors.empty()) side.first_stop = machine;
        side.errors.push_back(i);
        if (words[i].text == "R/S") {
            EXPECT_GE(out.row, 1) << text << ": the run names its row";
            EXPECT_EQ(calc.calc_mode, MODE_EXEC) << text << ": the run ended at its error";
            BatchOutcome again = run_batch("R/S", script_run_policy(0), false);
            EXPECT_EQ(again.status, ExitStatus::done) << text << " R/S: " << batch_stop_text(again);
        }
        side.after.push_back(machine);
        start = machine;
        from = i + 1;
    }
    return side;
}

// --------------------------------------------------------------- face

void click_cap(ButtonId b)
{
    test_platform::push_click(button_col(button_face_col(b)) + 1, cap_row(button_face_row(b)));
}
void click_label(ButtonId b)
{
    test_platform::push_click(button_col(button_face_col(b)) + 1, strip_row(button_face_row(b)));
}
void digit_key(char c) { test_platform::push_keys(std::string(1, c)); }

// A number as the face's keys: the digits a pending key waits for, or the
// keys that type it (which PRGM mode records).  True when it is typed in
// EXEC mode, where a script enters it whole instead.
bool queue_number(const std::string& t)
{
    bool negative = t[0] == '-';
    if (pending_key(calc).kind != PENDING_NONE) {
        for (char c : t)
            if (c != '-') digit_key(c);
        if (negative) click_cap(BUTTON_CHS);
        return false;
    }
    size_t e = t.find_first_of("eE");
    for (char c : t.substr(0, e)) {
        if (c >= '0' && c <= '9') digit_key(c);
        if (c == '.') click_cap(BUTTON_POINT);
    }
    if (negative) click_cap(BUTTON_CHS);
    if (e != std::string::npos) {
        click_cap(BUTTON_EEX);
        for (char c : t.substr(e + 1))
            if (c >= '0' && c <= '9') digit_key(c);
        if (t[e + 1] == '-') click_cap(BUTTON_CHS);
    }
    return calc.calc_mode == MODE_EXEC;
}

int messages_answered = 0;

// A message or a screen waits for a key: a space, which is no function.
void answer_waits()
{
    if (face_wait() == FaceWait::nothing || test_platform::queued() > 0) return;
    if (face_wait() == FaceWait::message) ++messages_answered;
    test_platform::push_keys(" ");
}

void starved() { ADD_FAILURE() << "a wait of the face found no key"; }

// Compares the face with the script after each word.
void through_face(const std::vector<Word>& words, const ScriptSide& script, const Case& c)
{
    reset_all_state(starved);
    test_platform::set_read_key_hook(answer_waits);
    const std::string differing = c.differing;
    bool typing = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        std::string at = std::string(c.what) + ": after \"" + joined(words, 0, i) + "\"\n";
        bool typed = false;
        if (is_number(w)) {
            typed = queue_number(w);
        } else {
            KeyWord k = *find_key_word(w);
            if (k.second)
                click_label(k.button);
            else
                click_cap(k.button);
        }
        messages_answered = 0;
        run_loop();
        EXPECT_EQ(messages_answered, words[i].mark == '!' ? 1 : 0) << at << "the face showed as many errors";
        // A number typed and any key that leaves it being typed (CHS, STO).
        typing = typed || (typing && !calc.lift_pending && !calc.replace_x);
        std::vector<Difference> found;
        if (typing) {
            bool exponent = calc.exponent_entry;
            found = differences(without_typing(machine, exponent), without_typing(script.after[i], exponent));
            EXPECT_TRUE(script.after[i].calc.lift_pending) << at << "a script's number is a result";
        } else {
            found = differences(with_unread_fields_cleared(machine), with_unread_fields_cleared(script.after[i]));
        }
        if (words[i].mark == '~' || words[i].mark == '?')
            EXPECT_EQ(field_names(found), differing) << at << "the fields that differ\n" << described(found);
        else
            EXPECT_TRUE(found.empty()) << at << described(found);
        if (words[i].mark == '!' && w == "R/S") {
            EXPECT_FALSE(machine == script.first_stop) << at << "the face's run went on past its error";
        }
    }
    test_platform::set_read_key_hook(nullptr);
}

TEST(FrontEndsAgree, WordByWordTheMachinesAgree)
{
    for (const Case& c : cases) {
        std::vector<Word> words = words_of(c.words);
        ScriptSide script = through_script(words);
        std::vector<size_t> marked;
        for (size_t i = 0; i < words.size(); ++i)
            if (words[i].mark == '!') marked.push_back(i);
        EXPECT_EQ(script.errors, marked) << c.what << ": the script stopped at the words marked";
        through_face(words, script, c);
    }
}

// A script stops at its first error: the words after it are not done.
TEST(FrontEndsAgree, AScriptStopsAtItsFirstError)
{
    for (const Case& c : cases) {
        std::vector<Word> words = words_of(c.words);
        ScriptSide script = through_script(words);
        if (script.errors.empty()) continue;
        reset_all_state();
        BatchOutcome out = run_batch(joined(words, 0, words.size() - 1), script_run_policy(0), false);
        EXPECT_EQ(out.status, ExitStatus::failed) << c.what;
        EXPECT_EQ(out.word, words[script.errors[0]].text) << c.what;
        EXPECT_TRUE(machine == script.first_stop)
            << c.what << "\n" << described(differences(machine, script.first_stop));
    }
}

}  // namespace
