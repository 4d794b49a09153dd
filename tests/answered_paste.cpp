/*
 * Drives a paste through run_loop with a read-key hook. Whenever a read finds the queue empty, the
 * hook records the bottom row, counts an answer and queues a 5 to close the message. The hook is
 * removed once the loop returns.
 */
#include "tests/answered_paste.h"

#include "platform/test_platform.h"
#include "tests/engine_fixture.h"
#include "tests/screen_dump.h"

std::string message_row;
int answers = 0;

void read_message_and_answer()
{
    if (test_platform::queued() != 0) return;
    message_row = bottom_row_text();
    ++answers;
    test_platform::push_keys("5");
}

void paste_answering_messages(const std::string& text)
{
    message_row.clear();
    answers = 0;
    test_platform::set_read_key_hook(read_message_and_answer);
    test_platform::push_paste(text);
    run_loop();
    test_platform::set_read_key_hook(nullptr);
}
