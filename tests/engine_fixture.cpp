#include "tests/engine_fixture.h"

#include <cstring>
#include <sstream>

#include "core/buttons.h"
#include "core/calc_state.h"
#include "core/input_loop.h"
#include "core/shortcuts.h"
#include "core/stack.h"
#include "platform/surface.h"
#include "platform/test_platform.h"
#include "program/program_memory.h"
#include "screen/face.h"

static void fail_on_starve() { ADD_FAILURE() << "a wait found no key in the queue"; }

void EngineTest::SetUp()
{
    test_platform::install();
    test_platform::set_starve_handler(fail_on_starve);
    reset_calc_state();
    reset_random();
    clear_program();
    surface_reset();
}

namespace {

struct NamedKey {
    const char* name;
    int code;
    int extended;
};

const NamedKey named_keys[] = {
    {"ENTER", 13, 0}, {"BS", 8, 0}, {"ESC", 27, 0}, {"SPACE", 32, 0},
    {"UP", 0, 72}, {"DOWN", 0, 80}, {"LEFT", 0, 75}, {"RIGHT", 0, 77},
};

// Readable spellings of the primary names that hold code page 437 glyphs.
const struct {
    const char* spelling;
    int button;
} aliases[] = {
    {"sqrt", 1}, {"div", 10}, {"Rdown", 23}, {"x<->y", 24}, {"S+", 39},
};

int button_named(const std::string& token)
{
    for (const auto& a : aliases)
        if (token == a.spelling) return a.button;
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        if (token == primary_name(b)) return b;
    return 0;
}

void click_button(int button)
{
    int r = (button - 1) / 10 + 1;
    int c = (button - 1) % 10 + 1;
    test_platform::push_click(button_col(c) + 1, cap_row(r));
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
                test_platform::push_key(k.code);
                if (k.code == 0) test_platform::push_key(k.extended);
                done = true;
            }
        }
        if (done) continue;
        if (token == "f") {
            test_platform::push_key('F');
            continue;
        }
        if (token.size() == 1 && find_shortcut(static_cast<unsigned char>(token[0]))) {
            test_platform::push_key(static_cast<unsigned char>(token[0]));
            continue;
        }
        int button = button_named(token);
        if (button == 0) {
            ADD_FAILURE() << "unknown key token " << token;
            continue;
        }
        click_button(button);
    }
}

void run_loop()
{
    for (int pass = 0; pass < 1'000'000; ++pass) {
        if (test_platform::queued() == 0 && calc.calc_mode != MODE_RUN) return;
        if (poll_input() < 0) return;
    }
    ADD_FAILURE() << "the input loop did not settle";
}

void press(const std::string& sequence)
{
    queue_sequence(sequence);
    run_loop();
}
