// Key translation: what curses reads (bytes, and the key codes it decodes
// by this terminal's description) through the input parser into the
// calculator's keys, queued until read.
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/escape_wait.h"
#include "platform/input_parser.h"
#include "platform/terminal_internal.h"

namespace terminal {

namespace {

constexpr int QUEUE_SIZE = 64;
struct KeyQueue {
    Key keys[QUEUE_SIZE];
    int head;
    int count;
};

struct CursesKey {
    int key;
    Key meaning;
};
constexpr int MAX_LEARNED = 32;

extern const InputOwner owner;  // the parser's calls, below

// What the backend's input holds between reads.
struct KeyInput {
    KeyQueue pending{};                // keys translated but not yet read
    std::deque<Paste> pending_pastes;  // the text of every paste among them, oldest first
    Paste last_paste{};                // the one read last, for paste_text
    // Curses key codes of the sequences the input parser knows that this
    // terminal's description names, found when the screen opens.
    CursesKey learned_keys[MAX_LEARNED];
    int learned_count = 0;
    // Made again when the screen opens, for the locale's character set.
    InputParser parser{&owner, true};
} keys;

void push_key(Key key)
{
    if (keys.pending.count == QUEUE_SIZE) return;  // a flood of keys nobody reads
    // Typed blind, a key could do anything; only ESC still quits.
    if (!surface_fits() && key != named_key(KeyName::escape)) return;
    keys.pending.keys[(keys.pending.head + keys.pending.count) % QUEUE_SIZE] = key;
    ++keys.pending.count;
}

void push_paste(const Paste& paste)
{
    int before = keys.pending.count;
    push_key(named_key(KeyName::paste));
    if (keys.pending.count > before) keys.pending_pastes.push_back(paste);
}

constexpr Key UP = named_key(KeyName::up), DOWN = named_key(KeyName::down);
constexpr Key LEFT = named_key(KeyName::left), RIGHT = named_key(KeyName::right);
constexpr Key ENTER = named_key(KeyName::enter), BACKSPACE = named_key(KeyName::backspace);
constexpr Key PAGE_UP = named_key(KeyName::page_up), PAGE_DOWN = named_key(KeyName::page_down);

// The curses key codes the calculator knows; every other one is ignored.
constexpr CursesKey curses_keys[] = {
    {KEY_UP, UP},       {KEY_DOWN, DOWN},           {KEY_LEFT, LEFT}, {KEY_RIGHT, RIGHT},
    {KEY_ENTER, ENTER}, {KEY_BACKSPACE, BACKSPACE}, {KEY_PPAGE, PAGE_UP}, {KEY_NPAGE, PAGE_DOWN},
};

template <size_t N>
void learn_sequence_keys(const SequenceKey (&table)[N], char introducer)
{
    for (const SequenceKey& entry : table) {
        const char sequence[] = {'\033', introducer, entry.final, '\0'};
        int key = key_defined(sequence);
        if (key > 0 && keys.learned_count < MAX_LEARNED)
            keys.learned_keys[keys.learned_count++] = CursesKey{key, entry.meaning};
    }
}

const Key* find_curses_key(int key)
{
    for (const CursesKey& entry : curses_keys)
        if (entry.key == key) return &entry.meaning;
    for (int i = 0; i < keys.learned_count; ++i)
        if (keys.learned_keys[i].key == key) return &keys.learned_keys[i].meaning;
    return nullptr;
}

// ------------------------------------------------------ the parser's owner

void quit() { shutdown_requested = 1; }
void suspend() { suspend_pending = 1; }

void translate_curses_key(int key)
{
    if (key == KEY_MOUSE)
        take_mouse_events();
    else if (const Key* found = find_curses_key(key))
        push_key(*found);
}

const InputOwner owner = {
    .key = push_key,
    .paste = push_paste,
    .quit = quit,
    .suspend = suspend,
    .repaint = repaint_whole,
    .protocol_answer = note_protocol_answer,
    .device_attributes = note_device_attributes,
    .curses_key = translate_curses_key,
    .keyboard_pushed = keyboard_pushed,
};

// ------------------------------------------------------------- reading

// What curses holds or the terminal has sent already: a byte, a KEY_ code
// or ERR.  A read that fails with EIO is the terminal gone.  Bytes, not
// characters: a byte that is no character of the locale must reach the
// parser (and a paste) as it came, where wget_wch would drop it.
int next_input_now()
{
    wtimeout(stdscr, 0);
    errno = 0;
    int in = wgetch(stdscr);
    if (in == ERR && errno == EIO) lose_terminal();
    return in;
}

// The next unit before deadline_ms; ERR once the time is up or the program
// is ending.  Sleeps in poll() meanwhile, where a signal or a lost
// terminal wakes it.
int next_input_before(uint64_t deadline_ms)
{
    for (;;) {
        int in = next_input_now();
        uint64_t now = monotonic_ms();
        if (in != ERR || shutdown_requested || now >= deadline_ms) return in;
        wait_for_terminal(static_cast<int>(deadline_ms - now));
    }
}

// The bytes curses read for a key code, as its table of this terminal's
// keys holds them; none for a mouse report it decoded.
std::string key_bytes(int key)
{
    if (key == KEY_MOUSE && mouse_reports_decoded()) return {};
    char* bound = keybound(key, 0);
    std::string bytes = bound != nullptr ? bound : "";
    std::free(bound);
    return bytes;
}

void take(int in)
{
    // Curses answers every resizeterm() of ours with a KEY_RESIZE, even
    // when the size stayed (as at start); follow_terminal_size() has
    // already asked for the whole repaint, and a second would only paint
    // the face twice.
    if (in == KEY_RESIZE) return;
    if (in < KEY_MIN) {
        keys.parser.feed_byte(static_cast<uint8_t>(in));
    } else if (in == KEY_MOUSE && !mouse_reports_decoded()) {
        // With no mouse asked for yet curses knows the report by its start
        // and leaves the rest undecoded: the parser reads it whole.
        std::string start = key_bytes(in);
        for (char byte : start.empty() ? std::string("\033[M") : start)
            keys.parser.feed_byte(static_cast<uint8_t>(byte));
    } else {
        keys.parser.feed_curses_key(in, key_bytes(in));
    }
}

// The rest of what the input began, read to its end or until it pauses
// too long; a quit meanwhile leaves it.
void read_rest()
{
    uint64_t last_ms = monotonic_ms();
    while (keys.parser.begun() && !shutdown_requested) {
        int in = next_input_now();
        if (in == ERR) {
            keys.parser.paused();
            int limit = keys.parser.pause_limit_ms();
            if (limit == 0) return;
            in = next_input_before(last_ms + static_cast<uint64_t>(limit));
            if (in == ERR) {
                if (!shutdown_requested) keys.parser.timed_out();
                return;
            }
        }
        take(in);
        last_ms = monotonic_ms();
    }
}

}  // namespace

void start_keys()
{
    keypad(stdscr, TRUE);  // also builds the table key_defined() searches
    keys.learned_count = 0;
    learn_sequence_keys(ss3_keys, 'O');
    learn_sequence_keys(csi_keys, '[');
    set_escdelay(escape_wait_ms(std::getenv("ESCDELAY")));
    keys.parser = InputParser(&owner, utf8_locale());
}

bool translate_next_input()
{
    int in = next_input_now();
    if (in == ERR) return false;
    take(in);
    read_rest();
    return true;
}

bool key_waiting() { return keys.pending.count > 0; }

Key take_key()
{
    Key key = keys.pending.keys[keys.pending.head];
    keys.pending.head = (keys.pending.head + 1) % QUEUE_SIZE;
    --keys.pending.count;
    if (key.name == KeyName::paste) {
        keys.last_paste = keys.pending_pastes.front();
        keys.pending_pastes.pop_front();
    }
    return key;
}

void forget_keys()
{
    keys.pending = KeyQueue{};
    keys.pending_pastes.clear();
    keys.parser.forget();
}

void paste_text(Paste* out) { *out = keys.last_paste; }

}  // namespace terminal
