#include <gtest/gtest.h>

#include <string>

#include "app/input_loop.h"
#include "engine/machine.h"
#include "platform/platform.h"
#include "platform/test_platform.h"
#include "screen/number_text.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

namespace {

class WorkPerKey : public EngineTest {};

struct Work {
    long formats;
    int presents;
};

Work at_read{}, at_wait{};

Work now() { return Work{display_texts_formatted(), test_platform::present_count()}; }
void note_read()
{
    if (test_platform::queued() > 0) at_read = now();  // a key is read, not waited for
}
void note_wait() { at_wait = now(); }

// The work from reading the key to waiting for the next one, which is
// where the loop presents what the key did.
Work work_of(const std::string& key)
{
    queue_sequence(key);
    test_platform::set_read_key_hook(note_read);
    test_platform::set_starve_handler(note_wait);
    while (poll_input() == 0) {
    }
    test_platform::set_read_key_hook(nullptr);
    shutdown_requested = 0;
    return Work{at_wait.formats - at_read.formats, at_wait.presents - at_read.presents};
}

// One key of a number being typed formats X's text once, for the display,
// the cursor and the tape alike, and reaches the terminal in one present.
TEST_F(WorkPerKey, ADigitFormatsXOnceAndPresentsOnce)
{
    const struct {
        const char* what;
        const char* before;
        const char* key;
        const char* shown;
    } cases[] = {
        {"the first digit", "", "5", " 5"},
        {"a digit after others", "1 2", "3", " 123"},
        {"a digit after the point", "1 .", "5", " 1.5"},
    };
    for (const auto& c : cases) {
        SetUp();
        press(c.before);
        Work work = work_of(c.key);
        EXPECT_EQ(work.formats, 1) << c.what;
        EXPECT_EQ(work.presents, 1) << c.what;
        EXPECT_EQ(display_text(), c.shown) << c.what;
    }
}

}  // namespace
