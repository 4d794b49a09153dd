// A scripted platform for tests: keys and clicks come from a queue, the
// clock is fake and every delay only advances it, so waits cost nothing.
// A wait for a key that the queue does not hold reports starvation and
// requests shutdown instead of hanging.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace test_platform {

// Makes `platform` point at the test platform and empties its queue,
// resets the clock, the counters and shutdown_requested.
void install();

void push_key(Key key);
// Every character of UTF-8 text as one key: "\r" is Enter, "\b"
// Backspace, "\x1b" Escape, and every other character itself ("\u00FC": the
// key of a German keyboard).
void push_keys(const std::string& text);
// The left button down over a cell for one mouse reading, then released.
void push_click(int col, int row);
// One paste of text, kept to PASTE_MAX_BYTES as the terminal keeps it.
void push_paste(const std::string& text);

// Called at the start of every blocking key read and of every wait for
// input without a time limit, e.g. to look at the screen while a message
// waits for its key and to queue the key that answers it.
void set_read_key_hook(void (*hook)());

int queued();                 // events still in the queue
bool starved();               // some wait found the queue empty
void set_starve_handler(void (*handler)());

void set_clock(uint32_t seconds);  // wall-clock seconds at fake time 0
uint64_t now_ms();                 // fake milliseconds since install
int present_count();
// Every text given to copy_text since install, oldest first.
const std::vector<std::string>& copied();
// What ascii_labels answers; install() makes it false (a UTF-8 terminal).
void set_ascii_labels(bool ascii);
// What show_cursor said last; install() makes it false (hidden).
bool cursor_shown();

}  // namespace test_platform
