// The keyboard: which key does what.
#pragma once
#include <cstdint>

enum ShortcutAction : uint8_t {
    DO_PRESS,           // dispatch `button`, after setting `shift` as told
    DO_PRESS_SELECTED,  // SPACE
    DO_BACKSPACE,
    DO_QUIT,
    DO_BACKSIDE,
    DO_HELP,
    DO_STACK_WINDOW,
    DO_REGISTERS,
};

enum ShiftChange : int8_t { SHIFT_KEEP = -1, SHIFT_CLEAR = 0, SHIFT_SET = 1 };

struct Shortcut {
    const char* keys;  // every key code that means this entry
    ShortcutAction action;
    int16_t button;
    ShiftChange shift;
};

// The entry for a key code, or nullptr for a key that does nothing.
const Shortcut* find_shortcut(int key);
