// The keyboard: which key does what.
#pragma once
#include <cstdint>

#include "engine/buttons.h"
#include "engine/selection.h"
#include "platform/platform.h"

enum ShortcutAction : uint8_t {
    DO_PRESS,           // press `button`, after setting 2ndF as `shift` says
    DO_PRESS_SELECTED,  // the button under the marker
    DO_MOVE_SELECTION,  // `move` the marker
    DO_BACKSPACE,
    DO_QUIT,
    DO_BACKSIDE,
    DO_HELP,
    DO_STACK_WINDOW,
    DO_REGISTERS,
    DO_PASTE,
    DO_COPY_X,
};

struct Shortcut {
    KeyName name;       // a named key, or KeyName::character ...
    const char* chars;  // ... and every character that means this entry
    ShortcutAction action;
    int16_t button;
    ShiftChange shift;
    SelectionMove move;
};

// The entry for a key, or nullptr for a key that does nothing.
const Shortcut* find_shortcut(Key key);
