// The keyboard: which key does what.
#pragma once
#include <cstdint>
#include <span>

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
    DO_UNDO,
    DO_REDO,
    DO_PASTE,
    DO_COPY_X,
    DO_TAPE,
};

struct Shortcut {
    KeyName name;       // a named key, or KeyName::character ...
    const char* chars;  // ... and every character that means this entry
    ShortcutAction action;
    ButtonId button;
    ShiftChange shift;
    SelectionMove move;
};

// The entry for a key, or nullptr for a key that does nothing.
const Shortcut* find_shortcut(Key key);

// Every entry, for the key chart and the tests.
std::span<const Shortcut> all_shortcuts();

// How the keyboard reaches a function of a button (ENTER's lower half is
// ENTER): the entry's key, after 2ndF's key when after_2ndf.  key is
// nullptr when no key reaches it.
struct KeyRoute {
    const Shortcut* key;
    bool after_2ndf;
};
KeyRoute key_route(ButtonId button, bool second);
