/*
 * Moves the keyboard marker one step over the button face, wrapping rows 1..4 and columns 1..10,
 * and reports where it stood and where it went.
 */
#include "engine/selection.h"

#include "engine/buttons.h"
#include "engine/view_state.h"

SelectionChange move_selected_button(int direction)
{
    ButtonId from = view_state.selected_button;
    // A marker on no button starts from ENTER, and ENTER is the `from` reported.
    if (!is_button(from)) from = BUTTON_ENTER;
    int r = button_face_row(from);
    int c = button_face_col(from);
    switch (direction) {
    case SELECT_UP: r = r == 1 ? 4 : r - 1; break;
    case SELECT_DOWN: r = r == 4 ? 1 : r + 1; break;
    case SELECT_LEFT: c = c == 1 ? 10 : c - 1; break;
    case SELECT_RIGHT: c = c == 10 ? 1 : c + 1; break;
    default: break;
    }
    view_state.selected_button = button_at(r, c);
    return SelectionChange{from, view_state.selected_button};
}
