// Key translation: curses input (characters, KEY_ codes and the escape
// sequences curses leaves undecoded) into the calculator's keys, queued
// until read.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <string_view>

#include "platform/escape_wait.h"
#include "platform/key_reports.h"
#include "platform/terminal_internal.h"
#include "text/typed_sign.h"
#include "text/utf8.h"

namespace terminal {

namespace {

// A sequence the terminal sends (a key, a mouse report, a reply to a
// question some program asked it) arrives whole well within this time and
// size; one whose end does not is dropped where it stands.
constexpr uint64_t SEQUENCE_MS = 100;
// With the keyboard protocol pushed no key is a lone ESC, so a sequence
// cut short is only late, and its rest over a slow link is worth waiting
// for rather than reading as typed keys.
constexpr uint64_t LATE_SEQUENCE_MS = 1000;
constexpr int SEQUENCE_MAX_BYTES = 4096;
// The parameters of a control sequence kept to see what it is.
constexpr size_t CSI_KEPT_BYTES = 32;
constexpr int BEL = 7;
constexpr int CTRL_C = 3;
constexpr int CTRL_L = 12;
constexpr int CTRL_R = 18;
constexpr int CTRL_Z = 26;
// Bracketed paste: the terminal sends the pasted text between these.
constexpr std::string_view PASTE_START_PARAMETERS = "200";
constexpr std::string_view PASTE_END = "\033[201~";
// The bytes of one paste arrive together; a paste whose end does not come
// within this gap ends here.
constexpr int PASTE_GAP_MS = 500;

// Keys translated but not yet read, and the text of every paste among
// them, oldest first.
constexpr int QUEUE_SIZE = 64;
struct KeyQueue {
    Key keys[QUEUE_SIZE];
    int head;
    int count;
};
KeyQueue pending{};
std::deque<Paste> pending_pastes;
Paste last_paste{};

void push_key(Key key)
{
    if (pending.count == QUEUE_SIZE) return;  // a flood of keys nobody reads
    // Typed blind, a key could do anything; only ESC still quits.
    if (!surface_fits() && key != named_key(KeyName::escape)) return;
    pending.keys[(pending.head + pending.count) % QUEUE_SIZE] = key;
    ++pending.count;
}

void push_paste(const Paste& paste)
{
    int before = pending.count;
    push_key(named_key(KeyName::paste));
    if (pending.count > before) pending_pastes.push_back(paste);
}

constexpr Key UP = named_key(KeyName::up), DOWN = named_key(KeyName::down);
constexpr Key LEFT = named_key(KeyName::left), RIGHT = named_key(KeyName::right);
constexpr Key ENTER = named_key(KeyName::enter), BACKSPACE = named_key(KeyName::backspace);
constexpr Key ESCAPE = named_key(KeyName::escape);
constexpr Key PAGE_UP = named_key(KeyName::page_up), PAGE_DOWN = named_key(KeyName::page_down);

constexpr Key plain(char ch) { return char_key(ch); }

void translate_char(wint_t ch);

struct CursesKey {
    int key;
    Key meaning;
};

// The curses key codes the calculator knows; every other one is ignored.
constexpr CursesKey curses_keys[] = {
    {KEY_UP, UP},       {KEY_DOWN, DOWN},           {KEY_LEFT, LEFT}, {KEY_RIGHT, RIGHT},
    {KEY_ENTER, ENTER}, {KEY_BACKSPACE, BACKSPACE}, {KEY_PPAGE, PAGE_UP}, {KEY_NPAGE, PAGE_DOWN},
};

struct SequenceKey {
    wint_t final;
    Key meaning;
};

// ESC O x sequences: cursor keys in application mode and the numeric
// keypad in application keypad mode, which keypad() switches on.  Curses
// knows some of them by terminfo names (ka1, kpADD...) and some not.
constexpr SequenceKey ss3_keys[] = {
    {'A', UP},          {'B', DOWN},        {'C', RIGHT},       {'D', LEFT},
    {'M', ENTER},       {'j', plain('*')},  {'k', plain('+')},  {'m', plain('-')},
    {'n', plain('.')},  {'o', plain('/')},  {'p', plain('0')},  {'q', plain('1')},
    {'r', plain('2')},  {'s', plain('3')},  {'t', plain('4')},  {'u', plain('5')},
    {'v', plain('6')},  {'w', plain('7')},  {'x', plain('8')},  {'y', plain('9')},
};

// ESC [ x without parameters: cursor keys in normal cursor mode.
constexpr SequenceKey csi_keys[] = {
    {'A', UP}, {'B', DOWN}, {'C', RIGHT}, {'D', LEFT},
};

// Curses key codes of the sequences above that this terminal's
// description names, found when the screen opens.
constexpr int MAX_LEARNED = 32;
CursesKey learned_keys[MAX_LEARNED];
int learned_count = 0;

template <size_t N>
void learn_sequence_keys(const SequenceKey (&table)[N], char introducer)
{
    for (const SequenceKey& entry : table) {
        const char sequence[] = {'\033', introducer, static_cast<char>(entry.final), '\0'};
        int key = key_defined(sequence);
        if (key > 0 && learned_count < MAX_LEARNED) learned_keys[learned_count++] = CursesKey{key, entry.meaning};
    }
}

const Key* find_curses_key(int key)
{
    for (const CursesKey& entry : curses_keys)
        if (entry.key == key) return &entry.meaning;
    for (int i = 0; i < learned_count; ++i)
        if (learned_keys[i].key == key) return &learned_keys[i].meaning;
    return nullptr;
}

template <size_t N>
void push_sequence_key(const SequenceKey (&table)[N], wint_t final)
{
    for (const SequenceKey& entry : table)
        if (entry.final == final) push_key(entry.meaning);
}

// One unit of curses input: a character (OK), a KEY_ code (KEY_CODE_YES)
// or nothing within the wait (ERR).
struct Input {
    int status;
    wint_t value;
};

// What curses holds or the terminal has sent already.  A read that fails
// with EIO is the terminal gone.
Input next_input_now()
{
    Input in{ERR, 0};
    wtimeout(stdscr, 0);
    errno = 0;
    in.status = wget_wch(stdscr, &in.value);
    if (in.status == ERR && errno == EIO) lose_terminal();
    return in;
}

// The next unit before deadline_ms; nothing (ERR) once the time is up or
// the program is ending.  Sleeps in poll() meanwhile, where a signal or a
// lost terminal wakes it.
Input next_input_before(uint64_t deadline_ms)
{
    for (;;) {
        Input in = next_input_now();
        uint64_t now = monotonic_ms();
        if (in.status != ERR || shutdown_requested || now >= deadline_ms) return in;
        wait_for_terminal(static_cast<int>(deadline_ms - now));
    }
}

bool is_char(Input in) { return in.status == OK; }

// The rest of one sequence, which ends within its time and size.
struct Sequence {
    uint64_t deadline_ms;
    int units;
};

Sequence start_sequence()
{
    return Sequence{monotonic_ms() + (keyboard_pushed() ? LATE_SEQUENCE_MS : SEQUENCE_MS), 0};
}

Input sequence_input(Sequence* sequence)
{
    if (++sequence->units > SEQUENCE_MAX_BYTES) return Input{ERR, 0};
    return next_input_before(sequence->deadline_ms);
}

void skip_inputs(Sequence* sequence, int count)
{
    for (int i = 0; i < count; ++i)
        if (!is_char(sequence_input(sequence))) return;
}

void add_utf8(Paste* paste, wint_t ch)
{
    std::string bytes;
    append_utf8(bytes, static_cast<char32_t>(ch));
    for (char byte : bytes) add_to_paste(paste, byte);
}

// The text after ESC [ 200 ~ up to ESC [ 201 ~, as one paste key.  Its
// bytes are text, never keys: a pasted Ctrl-C or ESC does not act.
// A quit meanwhile drops it.
void read_paste()
{
    Paste paste{};
    size_t matched = 0;  // the bytes of PASTE_END seen last
    for (;;) {
        Input in = next_input_before(monotonic_ms() + PASTE_GAP_MS);
        if (shutdown_requested) return;
        if (in.status == ERR) break;
        if (is_char(in) && in.value == static_cast<wint_t>(PASTE_END[matched])) {
            if (++matched == PASTE_END.size()) break;
            continue;
        }
        for (size_t i = 0; i < matched; ++i) add_to_paste(&paste, PASTE_END[i]);
        matched = 0;
        if (!is_char(in)) {
            // A key curses found in the text: its bytes are gone, so
            // U+FFFD stands in for them.
            if (in.value == KEY_RESIZE) repaint_whole();
            else add_utf8(&paste, 0xFFFD);
        } else if (in.value == 27) {
            matched = 1;
        } else {
            add_utf8(&paste, in.value);
        }
    }
    push_paste(paste);
}

// A key report of the progressive keyboard protocol: the keys it names,
// its characters the way the same bytes typed raw go.
void take_key_report(ReportedKey reported)
{
    if (reported.kind == ReportedKey::key) push_key(reported.named);
    if (reported.kind == ReportedKey::character) translate_char(static_cast<wint_t>(reported.ch));
}

// A whole control sequence: its parameter and intermediate bytes, then
// its final byte.
void take_csi(std::string_view parameters, char final)
{
    if (final == '~' && parameters == PASTE_START_PARAMETERS)
        read_paste();
    else if (is_protocol_answer(parameters, final))
        note_protocol_answer();
    else if (is_device_attributes(parameters, final))
        note_device_attributes();
    else if (final == 'u')
        take_key_report(key_of_report(parameters));
    else if (final == '~')  // the page keys where curses does not know them
        take_key_report(key_of_tilde_report(parameters));
}

// Reads the rest of a control sequence after ESC [ : parameter and
// intermediate bytes up to a final byte.  The plain cursor keys, key
// reports, the start of a paste and the answers about the keyboard
// protocol mean something; function keys curses does not know, mouse
// reports in a protocol other than the one curses decodes, other replies
// and the like are swallowed whole so none of their bytes pass for typed
// keys.
void read_csi(Sequence* sequence)
{
    Input in = sequence_input(sequence);
    if (is_char(in) && in.value == 'M') {  // X10 mouse report: 3 raw bytes follow
        skip_inputs(sequence, 3);
        return;
    }
    // Longer parameters than any sequence above has are not kept.
    char parameters[CSI_KEPT_BYTES];
    size_t count = 0;
    for (; is_char(in); in = sequence_input(sequence)) {
        if (in.value >= 0x40 && in.value <= 0x7E) {
            if (count == 0) push_sequence_key(csi_keys, in.value);
            if (count <= sizeof parameters) take_csi(std::string_view(parameters, count), static_cast<char>(in.value));
            return;
        }
        if (in.value < 0x20 || in.value > 0x3F) return;  // not a sequence after all
        if (count < sizeof parameters) parameters[count] = static_cast<char>(in.value);
        ++count;
    }
}

void read_ss3(Sequence* sequence)
{
    Input in = sequence_input(sequence);
    if (is_char(in)) push_sequence_key(ss3_keys, in.value);
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) start
// a string a terminal sends on its own or in reply to a question (OSC 11:
// its background colour): text up to ESC \ or, for OSC, BEL.  Nothing in
// it is a key.
bool starts_string(wint_t ch) { return ch == ']' || ch == 'P' || ch == '_' || ch == '^' || ch == 'X'; }

void skip_string(Sequence* sequence)
{
    for (Input in = sequence_input(sequence); in.status != ERR; in = sequence_input(sequence)) {
        if (!is_char(in)) continue;
        if (in.value == BEL) return;
        if (in.value == 27) {
            Input next = sequence_input(sequence);
            if (is_char(next) && next.value == '\\') return;
        }
    }
}

// Whether this terminal's mouse reports, as its description announces
// them (kmous), are the SGR kind "ESC [ < b ; x ; y M" rather than X10's
// "ESC [ M b x y".
bool sgr_mouse_reports = false;

bool announces_sgr_mouse()
{
    const char* prefix = string_capability("kmous");
    if (prefix == nullptr) return false;
    size_t length = std::strlen(prefix);
    return length > 0 && prefix[length - 1] == '<';
}

// The rest of a mouse report curses recognised by its prefix but, with no
// mouse asked for yet, left undecoded.
void skip_mouse_report()
{
    Sequence sequence = start_sequence();
    if (!sgr_mouse_reports) {
        skip_inputs(&sequence, 3);
        return;
    }
    for (;;) {
        Input in = sequence_input(&sequence);
        if (!is_char(in) || in.value == 'M' || in.value == 'm') return;
    }
}

// An ESC byte stands alone: with the keyboard protocol pushed the ESC key
// arrives as a report, so this is the start of a sequence whose rest is
// late (a slow link), and whatever comes next, however late, is its rest.
// Without the protocol, curses has waited its time for the rest: it is
// the ESC key.
bool escape_open = false;

void lone_escape()
{
    if (keyboard_pushed())
        escape_open = true;
    else
        push_key(ESCAPE);
}

// The unit after an ESC byte, the rest of the same key: Alt+letter (ESC x)
// or a sequence curses does not know.  False for a second ESC, which
// starts anew.
bool finish_escape(Input next)
{
    if (next.status != OK) return true;  // Alt with a function key
    if (next.value == 27) return false;
    Sequence sequence = start_sequence();
    if (next.value == '[') read_csi(&sequence);
    if (next.value == 'O') read_ss3(&sequence);
    if (starts_string(next.value)) skip_string(&sequence);
    return true;
}

// Curses hands over ESC alone when the bytes after it formed no key it
// knows.  Only an ESC with nothing behind it may be the ESC key.
void translate_escape()
{
    for (;;) {
        Input next = next_input_now();
        if (next.status == ERR) {
            lone_escape();
            return;
        }
        if (finish_escape(next)) return;
        if (!keyboard_pushed()) push_key(ESCAPE);  // ESC twice: the first stands alone
    }
}

void translate_curses_key(wint_t key)
{
    if (key == KEY_RESIZE) {
        repaint_whole();
        return;
    }
    if (key == KEY_MOUSE) {
        if (mouse_reports_decoded())
            take_mouse_events();
        else
            skip_mouse_report();
        return;
    }
    if (const Key* found = find_curses_key(static_cast<int>(key))) push_key(*found);
}

void translate_char(wint_t ch)
{
    switch (ch) {
    case 27: translate_escape(); return;
    // In raw mode Ctrl-C and Ctrl-Z are keys, not signals; they still end
    // and suspend the program.
    case CTRL_C: shutdown_requested = 1; return;
    case CTRL_Z: suspend_pending = 1; return;
    // Redraws whatever is shown, in every wait, after something else
    // wrote over the terminal.
    case CTRL_L: repaint_whole(); return;
    case CTRL_R: push_key(char_key(CTRL_R)); return;  // redo
    case '\r':
    case '\n': push_key(ENTER); return;
    case 127:
    case 8: push_key(BACKSPACE); return;
    default: break;
    }
    // Other control keys mean nothing to the calculator; a letter of
    // another keyboard may, through the user's key map.
    bool ascii = ch >= 0x20 && ch < 0x7F;
    if (ascii || (ch > 0x7F && is_typed_sign(static_cast<char32_t>(ch)))) push_key(char_key(static_cast<char32_t>(ch)));
}

}  // namespace

void start_keys()
{
    keypad(stdscr, TRUE);  // also builds the table key_defined() searches
    learned_count = 0;
    learn_sequence_keys(ss3_keys, 'O');
    learn_sequence_keys(csi_keys, '[');
    sgr_mouse_reports = announces_sgr_mouse();
    set_escdelay(escape_wait_ms(std::getenv("ESCDELAY")));
}

bool translate_next_input()
{
    Input in = next_input_now();
    if (in.status == ERR) return false;
    bool after_escape = escape_open && keyboard_pushed();
    escape_open = false;
    if (after_escape) {
        if (!finish_escape(in)) translate_escape();
    } else if (in.status == KEY_CODE_YES)
        translate_curses_key(in.value);
    else
        translate_char(in.value);
    return true;
}

bool key_waiting() { return pending.count > 0; }

Key take_key()
{
    Key key = pending.keys[pending.head];
    pending.head = (pending.head + 1) % QUEUE_SIZE;
    --pending.count;
    if (key.name == KeyName::paste) {
        last_paste = pending_pastes.front();
        pending_pastes.pop_front();
    }
    return key;
}

void forget_keys()
{
    pending = KeyQueue{};
    pending_pastes.clear();
    escape_open = false;
}

void paste_text(Paste* out) { *out = last_paste; }

}  // namespace terminal
