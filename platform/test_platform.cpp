/*
 * Scripts a Platform for tests out of one queue of events, where keys, pastes and clicks wait in
 * the order pushed and each read takes from the front. Key reads skip clicks at the front, and
 * mouse reads take only a click at the front, so key and mouse reads interleave in the order the
 * test pushed them. Time is a counter that only delays and timed waits advance. A wait that would
 * block on an empty queue requests shutdown and then calls the starve handler. install() resets
 * all of this state and must run before the platform is used.
 */
#include "platform/test_platform.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/surface.h"
#include "text/utf8.h"

namespace test_platform {
namespace {

// Either a key (is_key true, key set) or a click (col and row set); the fields a kind does not use
// stay zero.
struct Event {
    bool is_key;
    Key key;
    int16_t col, row;
    std::string paste;  // for KeyName::paste
};

std::deque<Event> events;
bool was_starved = false;
// Wall-clock seconds at fake time 0; fake_ms moves only through delay_ms and timed waits, never on
// its own.
uint32_t clock_base = 1'000'000'000u;
uint64_t fake_ms = 0;
int presents = 0;
MouseState last_mouse{1, 1, 0};
Paste last_paste{};
std::vector<std::string> copies;
bool labels_in_ascii = false;
bool cursor_seen = false;

void default_starve_handler()
{
    std::fputs("test platform: waited for a key the queue does not hold\n", stderr);
    std::abort();
}
void (*starve_handler)() = default_starve_handler;
void (*read_key_hook)() = nullptr;

void starve()
{
    // Shutdown is requested before the handler runs, so a handler that returns leaves every later
    // read answering Escape without touching the queue.
    was_starved = true;
    shutdown_requested = 1;
    starve_handler();
}

// A click left at the front would otherwise block every key behind it, since key_available and
// read_key look only at the front.
void drop_leading_clicks()
{
    while (!events.empty() && !events.front().is_key) events.pop_front();
}

bool open_screen() { return true; }
void close_screen() {}
void present() { ++presents; }

bool key_available()
{
    return !events.empty() && events.front().is_key;
}

Key read_key()
{
    if (read_key_hook) read_key_hook();
    // Once shutdown is requested every read answers Escape at once, which lets a loop that waits
    // for keys come to an end.
    if (shutdown_requested) return named_key(KeyName::escape);
    drop_leading_clicks();  // a click cannot answer a key wait
    if (events.empty()) {
        starve();
        return named_key(KeyName::escape);
    }
    Key k = events.front().key;
    // The paste's text is fed byte by byte through add_to_paste into last_paste, which paste_text
    // hands back after this read.
    if (k.name == KeyName::paste) {
        last_paste = Paste{};
        for (char byte : events.front().paste) add_to_paste(&last_paste, byte);
    }
    events.pop_front();
    return k;
}

void wait_input(int timeout_ms)
{
    // A wait with no time limit gives the hook one chance to queue an answer before it counts as
    // starving.
    if (timeout_ms < 0 && events.empty() && read_key_hook) read_key_hook();
    if (!events.empty() || shutdown_requested) return;
    if (timeout_ms < 0) {
        starve();
        return;
    }
    // A timed wait on an empty queue lets its whole timeout pass at once: 250 ms moves now_ms from
    // 1000 to 1250. A queued click or key ends the wait with no time passing.
    fake_ms += static_cast<uint64_t>(timeout_ms);
}

int mouse_reset() { return 1; }
void mouse_noop() {}

void mouse_read(MouseState* out)
{
    // Each reading starts released. A click at the front is taken and reads as down at its cell;
    // the next reading, with no click, keeps that cell with the button up.
    last_mouse.left = 0;
    if (!events.empty() && !events.front().is_key) {
        last_mouse = MouseState{events.front().col, events.front().row, 1};
        events.pop_front();
    }
    *out = last_mouse;
}

uint32_t clock_seconds() { return clock_base + static_cast<uint32_t>(fake_ms / 1000); }
// With clock_base 1,000,000,000 and fake_ms 2500, clock_seconds gives 1,000,000,002 and clock_ms
// 1,000,000,000,002,500.
uint64_t clock_ms() { return uint64_t{clock_base} * 1000 + fake_ms; }
uint64_t monotonic_ms() { return fake_ms; }

void date_text(char out[26])
{
    // The same fixed text on every call, whatever the fake clock says.
    std::snprintf(out, 26, "%s", "Tue Dec 15 03:56:51 2026\n");
}

void delay_ms(int ms)
{
    if (ms > 0) fake_ms += static_cast<uint64_t>(ms);
}

void paste_text(Paste* out) { *out = last_paste; }
bool copy_text(const char* text)
{
    copies.emplace_back(text);
    return true;
}
bool ascii_labels() { return labels_in_ascii; }
void show_cursor(bool shown) { cursor_seen = shown; }

const Platform ops = {
    .open_screen = open_screen,
    .close_screen = close_screen,
    .present = present,
    .key_available = key_available,
    .read_key = read_key,
    .wait_input = wait_input,
    .mouse_reset = mouse_reset,
    .mouse_show = mouse_noop,
    .mouse_hide = mouse_noop,
    .mouse_read = mouse_read,
    .clock_seconds = clock_seconds,
    .clock_ms = clock_ms,
    .monotonic_ms = monotonic_ms,
    .date_text = date_text,
    .delay_ms = delay_ms,
    .paste_text = paste_text,
    .copy_text = copy_text,
    .ascii_labels = ascii_labels,
    .show_cursor = show_cursor,
};

}  // namespace

void install()
{
    events.clear();
    was_starved = false;
    clock_base = 1'000'000'000u;
    fake_ms = 0;
    presents = 0;
    last_mouse = MouseState{1, 1, 0};
    last_paste = Paste{};
    copies.clear();
    labels_in_ascii = false;
    cursor_seen = false;
    shutdown_requested = 0;
    read_key_hook = nullptr;
    set_surface_size(FACE_COLS, FACE_ROWS);  // the terminal the tests see
    platform = &ops;
}

void push_key(Key key) { events.push_back(Event{true, key, 0, 0, {}}); }

void push_paste(const std::string& text) { events.push_back(Event{true, named_key(KeyName::paste), 0, 0, text}); }

void push_keys(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        char32_t ch = 0;
        size_t length = decode_utf8(text, i, &ch);
        // A lone byte such as 0xFF is pushed as the character 255.
        if (length == 0) {  // no UTF-8: the byte as it is
            ch = static_cast<unsigned char>(text[i]);
            length = 1;
        }
        i += length;
        switch (ch) {
        case '\r': push_key(named_key(KeyName::enter)); break;
        case '\b': push_key(named_key(KeyName::backspace)); break;
        case '\x1b': push_key(named_key(KeyName::escape)); break;
        default: push_key(char_key(ch)); break;
        }
    }
}

void push_click(int col, int row)
{
    events.push_back(Event{false, Key{}, static_cast<int16_t>(col), static_cast<int16_t>(row), {}});
}

void set_read_key_hook(void (*hook)()) { read_key_hook = hook; }
int queued() { return static_cast<int>(events.size()); }
bool starved() { return was_starved; }
// A null handler brings back the default, which prints to stderr and aborts.
void set_starve_handler(void (*handler)()) { starve_handler = handler ? handler : default_starve_handler; }
void set_clock(uint32_t seconds) { clock_base = seconds; }
uint64_t now_ms() { return fake_ms; }
int present_count() { return presents; }
const std::vector<std::string>& copied() { return copies; }
void set_ascii_labels(bool ascii) { labels_in_ascii = ascii; }
bool cursor_shown() { return cursor_seen; }

}  // namespace test_platform
