/*
 * Turns space-separated token strings into keys and clicks queued on the test platform, then runs
 * the real input loop until it is quiet. `queue_sequence` resolves each token in a fixed order:
 * named keys, "f", single-character shortcuts or one non-ASCII character, then button names
 * clicked on the key cap, then second-function names clicked on the label strip. `run_loop` polls
 * input within a bounded number of passes. `SetUp` resets all state and installs a starvation hook
 * that fails the test whenever a wait finds the queue empty.
 */
#include "tests/engine_fixture.h"

#include <cstring>
#include <sstream>

#include "app/face_waits.h"
#include "app/input_loop.h"
#include "app/shortcuts.h"
#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "platform/test_platform.h"
#include "screen/face.h"
#include "tests/fresh_state.h"
#include "text/utf8.h"

// Given to `reset_all_state` by `SetUp`, so a wait with no queued key fails the test.
static void fail_on_starve() { ADD_FAILURE() << "a wait found no key in the queue"; }

void EngineTest::SetUp() { reset_all_state(fail_on_starve); }

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

// Tokens for keys that a single character cannot spell; CTRL-R is the character key 0x12.
const NamedKey named_keys[] = {
    {"ENTER", named_key(KeyName::enter)}, {"BS", named_key(KeyName::backspace)},
    {"ESC", named_key(KeyName::escape)},  {"SPACE", char_key(' ')},
    {"UP", named_key(KeyName::up)},       {"DOWN", named_key(KeyName::down)},
    {"LEFT", named_key(KeyName::left)},   {"RIGHT", named_key(KeyName::right)},
    {"CTRL-R", char_key(0x12)},
};

// Spellings of the tests' own, beside the names and ASCII names.
const struct {
    const char* spelling;
    ButtonId button;
} aliases[] = {
    {"div", BUTTON_DIVIDE}, {"x<->y", BUTTON_SWAP}, {"S+", BUTTON_SIGMA_PLUS},
};

// The test aliases are checked first, then each catalogue row's primary name or ASCII name. Rows
// with `BUTTON_NONE` are skipped, and `BUTTON_NONE` comes back when nothing matches.
ButtonId button_named(const std::string& token)
{
    for (const auto& a : aliases)
        if (token == a.spelling) return a.button;
    for (const ButtonRow& row : button_catalogue)
        if (row.id != BUTTON_NONE && (token == row.primary.name || token == row.primary.ascii)) return row.id;
    return BUTTON_NONE;
}

// A second function's name: clicked on its label, above the cap.
ButtonId label_named(const std::string& token)
{
    // Tried only after `button_named` fails, so a name that is both a primary and a second
    // function gets a cap click.
    for (const ButtonRow& row : button_catalogue)
        if (row.id != BUTTON_NONE && (token == row.second.name || token == row.second.ascii)) return row.id;
    return BUTTON_NONE;
}

// One character beyond ASCII ("\u00FC"), as a German keyboard types it.
bool is_other_keyboards_key(const std::string& token)
{
    char32_t ch = 0;
    // True only when the whole token decodes as one code point at or above 0x80.
    return decode_utf8(token, 0, &ch) == token.size() && ch >= 0x80;
}

void click_button(ButtonId button)
{
    // The click lands one column right of the button's column, on the row of its cap.
    test_platform::push_click(button_col(button_face_col(button)) + 1, cap_row(button_face_row(button)));
}

void click_label(ButtonId button)
{
    // Same column as the cap click, but on the strip row that holds the second-function label.
    test_platform::push_click(button_col(button_face_col(button)) + 1, strip_row(button_face_row(button)));
}

}  // namespace

void queue_sequence(const std::string& sequence)
{
    std::istringstream in(sequence);
    std::string token;
    while (in >> token) {
        bool done = false;
        for (const NamedKey& k : named_keys) {
            if (token == k.name) {
                test_platform::push_key(k.key);
                done = true;
            }
        }
        if (done) continue;
        if (token == "f") {
            test_platform::push_keys("F");
            continue;
        }
        // A single character is typed only if it has a shortcut; any other single character falls
        // through to the button name lookup.
        if ((token.size() == 1 && find_shortcut(char_key(token[0]))) || is_other_keyboards_key(token)) {
            test_platform::push_keys(token);
            continue;
        }
        ButtonId button = button_named(token);
        if (button != BUTTON_NONE) {
            click_button(button);
        } else if (ButtonId labelled = label_named(token); labelled != BUTTON_NONE) {
            click_label(labelled);
        } else {
            // An unknown token fails the test, but later tokens are still queued.
            ADD_FAILURE() << "unknown key token " << token;
        }
    }
}

void run_loop()
{
    // Busy means a program runs, a face wait is open or input is held. The loop returns once the
    // queue is empty and nothing is busy, or when `poll_input` reports a negative result; a
    // million passes without that is a failure.
    for (int pass = 0; pass < 1'000'000; ++pass) {
        bool busy = calc.calc_mode == MODE_RUN || face_wait() != FaceWait::nothing || input_held();
        if (test_platform::queued() == 0 && !busy) return;
        if (poll_input() < 0) return;
    }
    ADD_FAILURE() << "the input loop did not settle";
}

// The trailing blank does no harm, since `queue_sequence` splits on whitespace.
std::string repeated(const char* token, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i) s += std::string(token) + " ";
    return s;
}

std::string row_text(int row)
{
    char text[ROW_TEXT_SIZE];
    format_program_row(machine.program, row, text);
    return text;
}

void press(const std::string& sequence)
{
    // The whole sequence is queued before the loop runs, so waits opened mid-sequence find their
    // keys already queued.
    queue_sequence(sequence);
    run_loop();
}
