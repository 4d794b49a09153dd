// The platform seam: every key, click, clock reading, delay and repaint
// reaches the calculator through this one table of operations.  Two
// implementations exist: the terminal (platform/terminal.cpp) and the
// scripted test platform (platform/test_platform.h).
#pragma once
#include <csignal>
#include <cstdint>

// One key as the calculator knows it: a named key, or a printable
// character as its Unicode code point (ASCII 0x20..0x7E, or a sign of
// another keyboard: is_typed_sign).  A paste is one key too; its text
// comes from paste_text.
enum class KeyName : uint8_t { character, enter, backspace, escape, up, down, left, right, page_up, page_down, paste };

struct Key {
    KeyName name;
    char32_t ch;  // only for KeyName::character
    bool operator==(const Key&) const = default;
};

constexpr Key named_key(KeyName name) { return Key{name, 0}; }
constexpr Key char_key(char32_t ch) { return Key{KeyName::character, ch}; }

struct MouseState {
    int16_t col;    // text cell, 1-based
    int16_t row;
    int16_t left;   // 1 while the left button is down
};

// A paste keeps at most this many bytes: a program listing of 99 rows
// with comments fits.  The rest is read and dropped.
constexpr int PASTE_MAX_BYTES = 16 * 1024;

struct Paste {
    char text[PASTE_MAX_BYTES + 1];  // the bytes as pasted (UTF-8, or not), then a NUL
    int length;                      // bytes in text
    bool cut_short;                  // more was pasted than text holds
};

struct Platform {
    // Takes over the screen (cursor hidden) / gives it back as it was found,
    // for good, waiting at most a second on a terminal nobody reads.
    // Opening is false, with nothing shown, when the terminal cannot be
    // driven after all; the caller says so and ends.
    bool (*open_screen)();
    void (*close_screen)();
    // Shows the drawing surface on the device.  Cheap when nothing changed.
    void (*present)();

    // True when read_key would return at once.
    bool (*key_available)();
    // One key without echo; blocks until there is one.  Returns Escape at
    // once when shutdown is requested.
    Key (*read_key)();
    // Sleeps until a key or mouse event may be ready, timeout_ms passes
    // (negative: no limit) or shutdown is requested.  Never spins.  It
    // presents nothing: the caller has presented what the user must see.
    void (*wait_input)(int timeout_ms);

    int (*mouse_reset)();  // 1 when a mouse is present
    void (*mouse_show)();
    void (*mouse_hide)();  // writes nothing: close_screen ends the reporting
    // One reading per call; no mouse means no button down.
    void (*mouse_read)(MouseState* out);

    // Wall-clock calendar time in whole seconds.
    uint32_t (*clock_seconds)();
    // The same clock in milliseconds: clock_seconds is its whole seconds,
    // so a wait can end as the next second begins.
    uint64_t (*clock_ms)();
    // Monotonic milliseconds, for pacing repaints.
    uint64_t (*monotonic_ms)();
    // The local date and time in the classic 24-character layout plus "\n".
    void (*date_text)(char out[26]);
    // Blocks for ms milliseconds, or less when shutdown is requested.
    void (*delay_ms)(int ms);

    // The text of the paste that read_key returned last.
    void (*paste_text)(Paste* out);
    // Offers text to the terminal's clipboard; false where the terminal
    // has no way to take it.  Whether one that has takes it cannot be
    // known: many refuse, and none answers.
    bool (*copy_text)(const char* text);

    // True where the face's glyphs are shown as ASCII stand-ins: the face
    // then labels its buttons with the names scripts and --help use.
    bool (*ascii_labels)();

    // The cursor stands where the action is at every present; this says
    // whether it is seen there.  Hidden until told otherwise.
    void (*show_cursor)(bool shown);
};

extern const Platform* platform;

// Set from signal handlers (and by a starved test platform); the input loop
// ends the program in order, and every wait returns at once.
extern volatile std::sig_atomic_t shutdown_requested;

// Adds one pasted byte; past PASTE_MAX_BYTES it only marks the paste cut
// short.  Start from a Paste{}.
void add_to_paste(Paste* paste, char byte);
