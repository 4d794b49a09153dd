// The terminal's input, byte by byte, into the calculator's keys, pastes
// and the answers about the keyboard protocol: a machine of named states,
// as a terminal's own parser has, so that whatever a terminal sends (a
// key's sequence, a reply of any length, a paste) is read to its end and
// none of a sequence's bytes is ever a key.  Free of curses and of the
// clock, so that tests and a fuzzer drive it: the backend feeds what
// arrives and says when the input paused and when it stopped too long.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string_view>

#include "platform/platform.h"

namespace terminal {

// What the parser tells its owner, and the one thing it asks.
struct InputOwner {
    void (*key)(Key key);
    void (*paste)(const Paste& paste);
    // Ctrl-C, Ctrl-Z and Ctrl-L: quit, suspend, draw everything again.
    void (*quit)();
    void (*suspend)();
    void (*repaint)();
    void (*protocol_answer)();
    void (*device_attributes)();
    // A key code curses decoded itself, outside any sequence.
    void (*curses_key)(int code);
    // Whether ESC, Ctrl+key and Alt+key arrive as key reports just now.
    bool (*keyboard_pushed)();
};

// Within a begun sequence a terminal sends its bytes together: a pause
// longer than this drops it.  Short without the keyboard protocol, where
// a sequence may be keys typed after ESC; with it no key is a lone ESC,
// so a pause is only a slow link.
constexpr int SEQUENCE_PAUSE_MS = 100;
constexpr int LATE_SEQUENCE_PAUSE_MS = 1000;
// The keys of ESC O x and of ESC [ x without parameters.  Some terminals'
// descriptions name them, and curses then decodes them itself.
struct SequenceKey {
    char final;
    Key meaning;
};

// Cursor keys in application mode and the numeric keypad in application
// keypad mode, which keypad() switches on.
inline constexpr SequenceKey ss3_keys[] = {
    {'A', named_key(KeyName::up)}, {'B', named_key(KeyName::down)},
    {'C', named_key(KeyName::right)}, {'D', named_key(KeyName::left)},
    {'M', named_key(KeyName::enter)}, {'j', char_key('*')}, {'k', char_key('+')}, {'m', char_key('-')},
    {'n', char_key('.')}, {'o', char_key('/')}, {'p', char_key('0')}, {'q', char_key('1')},
    {'r', char_key('2')}, {'s', char_key('3')}, {'t', char_key('4')}, {'u', char_key('5')},
    {'v', char_key('6')}, {'w', char_key('7')}, {'x', char_key('8')}, {'y', char_key('9')},
};
// Cursor keys in normal cursor mode.
inline constexpr SequenceKey csi_keys[] = {
    {'A', named_key(KeyName::up)},
    {'B', named_key(KeyName::down)},
    {'C', named_key(KeyName::right)},
    {'D', named_key(KeyName::left)},
};

// A string (OSC, DCS, APC, PM, SOS) is never a key of the calculator and
// may be long (a clipboard's text): a slow link gets the longer limit.
constexpr int STRING_PAUSE_MS = LATE_SEQUENCE_PAUSE_MS;
// The bytes of one paste arrive together; one whose end does not come
// after this pause ends there.
constexpr int PASTE_PAUSE_MS = 500;

class InputParser {
public:
    // utf8: the locale's character set is UTF-8; elsewhere characters are
    // the locale's (mbrtowc), and the 8-bit string terminator 9Ch ends a
    // string, which in UTF-8 is a continuation byte.
    InputParser(const InputOwner* owner, bool utf8);

    void feed_byte(uint8_t byte);
    // A key code curses decoded from bytes it read (an arrow, a mouse
    // report): outside any sequence the key acts; after a lone ESC it is
    // Alt with that key, which does nothing; inside a sequence or a paste
    // it counts as its bytes, which curses knows (bytes; empty when it
    // does not).
    void feed_curses_key(int code, std::string_view bytes);
    // Nothing more has arrived for now.  A lone ESC is the ESC key unless
    // the keyboard protocol is pushed; then it is the start of a sequence
    // whose rest is late, and waits for it without a limit.
    void paused();
    // The input paused for longer than pause_limit_ms(): what was begun is
    // dropped, a paste ends as far as it came.
    void timed_out();
    // How long the input may pause before timed_out(); 0 when nothing is
    // begun or it waits without a limit.
    int pause_limit_ms() const;
    // Whether something is begun: a sequence, a character, a paste.
    bool begun() const { return state_ != State::ground; }
    // Back to plain keys, whatever was begun.
    void forget();

private:
    enum class State : uint8_t {
        ground,         // keys
        character,      // the rest of a character of several bytes
        escape,         // after ESC
        csi,            // ESC [: parameters, then a final byte
        ss3,            // ESC O: one byte
        x10_mouse,      // ESC [ M: three raw bytes
        string,         // OSC, DCS, APC, PM or SOS: up to its end
        string_escape,  // ESC in a string: its end, or the next sequence
        paste,          // after ESC [ 200 ~: text up to ESC [ 201 ~
    };

    void ground_byte(uint8_t byte);
    void character_byte(uint8_t byte);
    void escape_byte(uint8_t byte);
    void csi_byte(uint8_t byte);
    void string_byte(uint8_t byte);
    void paste_byte(uint8_t byte);
    void start_character(uint8_t byte);
    void typed(char32_t ch);
    void take_csi(char final);
    void take_paste();
    void to(State state) { state_ = state; }

    const InputOwner* owner_;
    bool utf8_;
    State state_ = State::ground;
    // The character begun: its bytes so far (in UTF-8 at most four).
    uint8_t char_bytes_[4] = {};
    size_t char_count_ = 0;
    std::mbstate_t char_state_{};
    // A control sequence's parameter and intermediate bytes: the first
    // ones kept, all of them counted.
    static constexpr size_t CSI_KEPT_BYTES = 32;
    char csi_[CSI_KEPT_BYTES] = {};
    size_t csi_count_ = 0;
    bool osc_ = false;  // the string began with ESC ]: BEL ends it too
    int raw_left_ = 0;  // the bytes of an X10 mouse report still to come
    Paste paste_{};
    size_t paste_end_matched_ = 0;  // the bytes of the paste's end mark seen last
};

}  // namespace terminal
