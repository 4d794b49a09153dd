/*
 * Draws the back of the case over the whole face from a fixed table of text lines, and tells where
 * its first visible text starts so that the cursor can be placed there. Both functions walk the
 * same table from row 1, one row per table line, so a change to the table moves the drawing and
 * the cursor together.
 */
#include <cstring>

#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/palette.h"

namespace {

// The back of the case, as it reads on screen:
//
//
//         ┌─┐  ┌─┐  ┌─┐                  ┌────────────────┐
//         │ ├┐ │ ├┐ │ ├┐       MERO      │         STACK  │       ↑    x
//       + │ ││ │ ││ │ ││ -   Calculator  │ FUNC   ─────── │       │........
//         │ ├┘ │ ├┘ │ ├┘                 │         X   Y  │       │      /.
//         └─┘  └─┘  └─┘                  ├────────────────┤       │     / .
//      ┌─────────────────────────┐       │  →P     r   Θ  │ ╕     │  r /  .
//      │ cm ÷ 2.54         → in  │       ├────────────────┤ │→    │   /   . y
//      │ kg * 2.204622622  → lbm │       │  →R     x   y  │ ╛     │  /    .
//      │ l ÷ 3.785411784   → gal │       ├────────────────┤       │ /     .
//      │ °C * 1.8 + 32     → F   │       │   x     x   y  │       │/ Θ    .
//      └─────────────────────────┘       ├────────────────┤       ┼───────────→
//                                        │   s     sx  sy │
//          ┌─────────────────┐           ├────────────────┤
//          │     Σ+ / Σ-     │           │  y,r    y   r  │       ↑      /
//          ├─────────────────┤           ├────────────────┤       │     /
//          │          Memory │           │  x,y    x   r  │       │    /.
//          │  n     →   0    │           ├────────────────┤       │   / .
//          │  Σx    →   1    │           │  L.R.   B   A  │ ─→    │  /  . y
//          │  Σx^2  →   2    │           ├────────────────┤       │ /....
//          │  Σy    →   3    │           │        x*y     │       │/  x
//          │  Σy^2  →   4    │           │   %    ───  y  │     B /
//          │  Σxy   →   5    │           │        100     │      /│    A=y/x
//          └─────────────────┘           └────────────────┘     / ┼───────────→
//
// Code page 437: \x1A right arrow, \x18 up arrow, \xE9 theta, \xF8 degree,
// \xE4 sigma, \xF6 division sign, the rest box drawing.
const char* const backside_lines[] = {
    "",
    "      \xDA\xC4\xBF  \xDA\xC4\xBF  \xDA\xC4\xBF                  \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "      \xB3 \xC3\xBF \xB3 \xC3\xBF \xB3 \xC3\xBF       MERO      \xB3         STACK  \xB3       \x18    x",
    "    + \xB3 \xB3\xB3 \xB3 \xB3\xB3 \xB3 \xB3\xB3 -   Calculator  \xB3 FUNC   \xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xB3       \xB3........",
    "      \xB3 \xC3\xD9 \xB3 \xC3\xD9 \xB3 \xC3\xD9                 \xB3         X   Y  \xB3       \xB3      /.",
    "      \xC0\xC4\xD9  \xC0\xC4\xD9  \xC0\xC4\xD9                  \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xB3     / .",
    "   \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF       \xB3  \x1AP     r   \xE9  \xB3 \xB8     \xB3  r /  .",
    "   \xB3 cm \xF6 2.54         \x1A in  \xB3       \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4 \xB3\x1A    \xB3   /   . y",
    "   \xB3 kg * 2.204622622  \x1A lbm \xB3       \xB3  \x1AR     x   y  \xB3 \xBE     \xB3  /    .",
    "   \xB3 l \xF6 3.785411784   \x1A gal \xB3       \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xB3 /     .",
    "   \xB3 \370C * 1.8 + 32     \x1A F   \xB3       \xB3   x     x   y  \xB3       \xB3/ \xE9    .",
    "   \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9       \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x1A",
    "                                     \xB3   s     sx  sy \xB3",
    "       \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF           \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
    "       \xB3     \xE4+ / \xE4-     \xB3           \xB3  y,r    y   r  \xB3       \x18      /",
    "       \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4           \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xB3     /",
    "       \xB3          Memory \xB3           \xB3  x,y    x   r  \xB3       \xB3    /.",
    "       \xB3  n     \x1A   0    \xB3           \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xB3   / .",
    "       \xB3  \xE4x    \x1A   1    \xB3           \xB3  L.R.   B   A  \xB3 \xC4\x1A    \xB3  /  . y",
    "       \xB3  \xE4x^2  \x1A   2    \xB3           \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4       \xB3 /....",
    "       \xB3  \xE4y    \x1A   3    \xB3           \xB3        x*y     \xB3       \xB3/  x",
    "       \xB3  \xE4y^2  \x1A   4    \xB3           \xB3   %    \xC4\xC4\xC4  y  \xB3     B /",
    "       \xB3  \xE4xy   \x1A   5    \xB3           \xB3        100     \xB3      /\xB3    A=y/x",
    "       \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9           \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9     / \xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x1A",
};

}  // namespace

void show_backside()
{
    // The window spans the whole face from the top left, so the back covers every cell of the face
    // and none of it shows through.
    text_window(1, 1, FACE_ROWS, FACE_COLS);
    use_role(ROLE_SCREEN);
    // Clearing first matters because the table's lines are of different lengths. Whatever lies
    // right of a short line, and below the last line, would otherwise stay as the face left it.
    clear_window();
    set_position(1, 1);
    for (const char* line : backside_lines) {
        // Each table line is written as it stands and followed by a newline, so the next line
        // starts on a fresh row; backside_first_text counts rows the same way.
        write_text(line);
        write_text("\n");
    }
}

// Gives the row and column of the first character that is not a space, counting rows from 1 with
// one row per table line. Empty lines and lines of only spaces are skipped. A line of three spaces
// and then text gives column 4. Only spaces count as blank, so any other byte counts as text. With
// no text anywhere it falls back to the top left.
CursorSpot backside_first_text()
{
    int row = 1;
    for (const char* line : backside_lines) {
        size_t blanks = std::strspn(line, " ");
        if (line[blanks] != '\0') return CursorSpot{row, 1 + static_cast<int>(blanks)};
        ++row;
    }
    return CursorSpot{1, 1};
}
