/*
 * Finds the Shortcut for a typed key code. It scans the table in order and returns the first entry
 * whose keys string contains the code. Letter entries list both cases, so "P" and "p" both press
 * button 6 with the shift set.
 */
#include "core/shortcuts.h"

#include <cstring>

namespace {

const Shortcut shortcuts[] = {
    {"\b", DO_BACKSPACE, 0, SHIFT_KEEP},
    {"\r", DO_PRESS, 26, SHIFT_KEEP},
    {"\x1b", DO_QUIT, 0, SHIFT_KEEP},
    {" ", DO_PRESS_SELECTED, 0, SHIFT_KEEP},
    {"*", DO_PRESS, 20, SHIFT_KEEP},
    {"+", DO_PRESS, 40, SHIFT_KEEP},
    {"-", DO_PRESS, 30, SHIFT_KEEP},
    {".", DO_PRESS, 38, SHIFT_KEEP},
    {"/", DO_PRESS, 10, SHIFT_KEEP},
    {"0", DO_PRESS, 37, SHIFT_KEEP},
    {"1", DO_PRESS, 27, SHIFT_KEEP},
    {"2", DO_PRESS, 28, SHIFT_KEEP},
    {"3", DO_PRESS, 29, SHIFT_KEEP},
    {"4", DO_PRESS, 17, SHIFT_KEEP},
    {"5", DO_PRESS, 18, SHIFT_KEEP},
    {"6", DO_PRESS, 19, SHIFT_KEEP},
    {"7", DO_PRESS, 7, SHIFT_KEEP},
    {"8", DO_PRESS, 8, SHIFT_KEEP},
    {"9", DO_PRESS, 9, SHIFT_KEEP},
    {"Bb", DO_BACKSIDE, 0, SHIFT_KEEP},
    {"Cc", DO_PRESS, 6, SHIFT_KEEP},
    {"Ee", DO_PRESS, 16, SHIFT_CLEAR},
    {"Ff", DO_PRESS, 32, SHIFT_KEEP},
    {"Gg", DO_PRESS, 12, SHIFT_KEEP},
    {"Hh", DO_HELP, 0, SHIFT_KEEP},
    {"Kk", DO_STACK_WINDOW, 0, SHIFT_KEEP},
    {"Ll", DO_PRESS, 26, SHIFT_SET},
    {"Mm", DO_REGISTERS, 0, SHIFT_KEEP},
    {"Pp", DO_PRESS, 6, SHIFT_SET},
    {"Rr", DO_PRESS, 35, SHIFT_CLEAR},
    {"Ss", DO_PRESS, 34, SHIFT_CLEAR},
    {"Tt", DO_PRESS, 23, SHIFT_CLEAR},
};

}  // namespace

const Shortcut* find_shortcut(int key)
{
    // Code 0 would match every entry, since strchr finds the string's terminator. Codes above 255
    // are cut to a char by strchr, so they are turned away here before they could match a
    // printable key.
    if (key <= 0 || key > 255) return nullptr;
    for (const Shortcut& s : shortcuts)
        if (std::strchr(s.keys, key)) return &s;
    return nullptr;
}
