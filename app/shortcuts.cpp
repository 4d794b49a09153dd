#include "app/shortcuts.h"

#include <cstring>
#include <span>

namespace {

constexpr KeyName CHAR = KeyName::character;

constexpr Shortcut press(const char* chars, ButtonId button, ShiftChange shift = SHIFT_KEEP)
{
    return Shortcut{CHAR, chars, DO_PRESS, button, shift, SELECT_STAY};
}
constexpr Shortcut shows(const char* chars, ShortcutAction action)
{
    return Shortcut{CHAR, chars, action, BUTTON_NONE, SHIFT_KEEP, SELECT_STAY};
}
constexpr Shortcut named(KeyName name, ShortcutAction action, ButtonId button = BUTTON_NONE)
{
    return Shortcut{name, "", action, button, SHIFT_KEEP, SELECT_STAY};
}
constexpr Shortcut arrow(KeyName name, SelectionMove move)
{
    return Shortcut{name, "", DO_MOVE_SELECTION, BUTTON_NONE, SHIFT_KEEP, move};
}

// Every button has one key, in both cases for a letter; 2ndF's key before
// it gives the second function.  E, R, S and T clear 2ndF, so the second
// functions under them (x!, FRC, INT, PRGM) have keys of their own that
// set it, as L (Lastx) and P (pi) do.  Letters where a name suggests one;
// SIN, COS and TAN take their second letters, their first being taken.
const Shortcut shortcuts[] = {
    named(KeyName::backspace, DO_BACKSPACE),
    named(KeyName::enter, DO_PRESS, BUTTON_ENTER),
    named(KeyName::escape, DO_QUIT),
    named(KeyName::paste, DO_PASTE),
    arrow(KeyName::up, SELECT_UP),
    arrow(KeyName::down, SELECT_DOWN),
    arrow(KeyName::left, SELECT_LEFT),
    arrow(KeyName::right, SELECT_RIGHT),
    Shortcut{CHAR, " ", DO_PRESS_SELECTED, BUTTON_NONE, SHIFT_KEEP, SELECT_STAY},
    press("*", BUTTON_MULTIPLY),
    press("+", BUTTON_ADD),
    press("-", BUTTON_SUBTRACT),
    press(".", BUTTON_POINT),
    press("/", BUTTON_DIVIDE),
    press("0", BUTTON_0),
    press("1", BUTTON_1),
    press("2", BUTTON_2),
    press("3", BUTTON_3),
    press("4", BUTTON_4),
    press("5", BUTTON_5),
    press("6", BUTTON_6),
    press("7", BUTTON_7),
    press("8", BUTTON_8),
    press("9", BUTTON_9),
    shows("Bb", DO_BACKSIDE),
    press("Cc", BUTTON_CHS),
    press("Ee", BUTTON_EEX, SHIFT_CLEAR),
    press("Ff", BUTTON_2NDF),
    press("Gg", BUTTON_GTO),
    shows("Hh", DO_HELP),
    shows("Kk", DO_STACK_WINDOW),
    press("Ll", BUTTON_ENTER, SHIFT_SET),
    shows("Mm", DO_REGISTERS),
    press("Pp", BUTTON_CHS, SHIFT_SET),
    press("Rr", BUTTON_RCL, SHIFT_CLEAR),
    press("Ss", BUTTON_STO, SHIFT_CLEAR),
    press("Tt", BUTTON_ROLL_DOWN, SHIFT_CLEAR),

    press("Qq", BUTTON_SQRT),         // square root; x^2
    press("Nn", BUTTON_EXP),          // natural: e^x; LN
    press("Dd", BUTTON_POW10),        // decimal: 10^x; LOG
    press("^", BUTTON_Y_POW_X),
    press("\\", BUTTON_RECIPROCAL),   // the other slash
    press("%", BUTTON_PERCENT),
    press("Ii", BUTTON_SIN),
    press("Oo", BUTTON_COS),
    press("Aa", BUTTON_TAN),
    press("=", BUTTON_RUN_STOP),      // run the program
    press(">", BUTTON_SST),           // one step on
    press("Xx", BUTTON_SWAP),
    press("Zz", BUTTON_CLX),          // zero X, in every mode
    press("?", BUTTON_ON),            // HELP above it
    press("Ww", BUTTON_PR),           // write a program
    press("#", BUTTON_SIGMA_PLUS),    // counts a data point

    press("!", BUTTON_EEX, SHIFT_SET),
    press("~", BUTTON_ROLL_DOWN, SHIFT_SET),  // PRGM: wipes the program
    press("[", BUTTON_STO, SHIFT_SET),        // INT, the [x] of the books
    press("]", BUTTON_RCL, SHIFT_SET),        // FRC, what [x] leaves
    shows("Uu", DO_UNDO),
    shows("\x12", DO_REDO),  // Ctrl-R
    shows("Yy", DO_COPY_X),
    shows("Vv", DO_TAPE),  // the presses so far, to look back on
};

bool means(const Shortcut& s, Key key)
{
    if (s.name != key.name) return false;
    if (key.name != CHAR) return true;
    // The table's characters are ASCII; strchr would also find the NUL.
    return key.ch > 0 && key.ch < 0x80 && std::strchr(s.chars, static_cast<char>(key.ch)) != nullptr;
}

}  // namespace

const Shortcut* find_shortcut(Key key)
{
    for (const Shortcut& s : shortcuts)
        if (means(s, key)) return &s;
    return nullptr;
}

std::span<const Shortcut> all_shortcuts() { return shortcuts; }

KeyRoute key_route(ButtonId button, bool second)
{
    if (button == BUTTON_ENTER_LOWER) button = BUTTON_ENTER;
    const Shortcut* own = nullptr;  // the button's key, 2ndF as it stands
    for (const Shortcut& s : shortcuts) {
        if (s.action != DO_PRESS || s.button != button) continue;
        if (second && s.shift == SHIFT_SET) return KeyRoute{&s, false};
        if (s.shift != SHIFT_SET && !own) own = &s;
    }
    if (!second) return KeyRoute{own, false};
    if (own && own->shift == SHIFT_KEEP) return KeyRoute{own, true};
    return KeyRoute{nullptr, false};
}
