#include "screen/mouse_map.h"

#include "screen/face.h"

namespace {

constexpr int NO_PLACE = 0;

// Strip row and both cap rows of each face row; the gap rows give none.
int face_row_at(int row)
{
    for (int r = 1; r <= 4; ++r)
        if (row >= strip_row(r) && row <= cap_row(r) + 1) return r;
    return NO_PLACE;
}

bool is_strip_row(int row)
{
    for (int r = 1; r <= 4; ++r)
        if (row == strip_row(r)) return true;
    return false;
}

// The five cells of a cap; the sixth strip cell and the marker gap give none.
int face_col_at(int col)
{
    for (int c = 1; c <= 10; ++c)
        if (col >= button_col(c) && col <= button_col(c) + 4) return c;
    return NO_PLACE;
}

ButtonId button_under(int col, int row)
{
    int face_row = face_row_at(row);
    int face_col = face_col_at(col);
    // The gap row between the third and fourth face rows lies inside the tall ENTER cap.
    if (face_col == button_face_col(BUTTON_ENTER) && row == cap_row(button_face_row(BUTTON_ENTER)) + 2)
        return BUTTON_ENTER;
    if (face_row == NO_PLACE || face_col == NO_PLACE) return BUTTON_NONE;
    ButtonId id = button_at(face_row, face_col);
    // The 2ndF key has no second function of its own to click.
    if (id == BUTTON_2NDF && is_strip_row(row)) return BUTTON_NONE;
    return id;
}

}  // namespace

ClickTarget mouse_to_button(int col, int row)
{
    ButtonId button = button_under(col, row);
    ShiftChange shift = SHIFT_KEEP;
    if (is_strip_row(row)) shift = SHIFT_SET;
    if (button == BUTTON_ENTER_LOWER) shift = SHIFT_CLEAR;
    return ClickTarget{button, shift};
}
