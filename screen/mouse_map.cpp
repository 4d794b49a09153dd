#include "screen/mouse_map.h"

#include "core/calc_state.h"
#include "screen/face.h"

namespace {

constexpr int NO_PLACE = 0;
constexpr int ENTER_ID = 26;
constexpr int ENTER_LOWER_ID = 36;
constexpr int SHIFT_KEY_ID = 32;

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

}  // namespace

int mouse_to_button(int col, int row)
{
    int face_row = face_row_at(row);
    if (is_strip_row(row)) calc.shift = 1;
    int face_col = face_col_at(col);

    // The gap row between the third and fourth face rows lies inside the tall ENTER cap.
    if (face_col == 6 && row == cap_row(3) + 2) return ENTER_ID;
    if (face_row == NO_PLACE || face_col == NO_PLACE) return 0;

    int id = (face_row - 1) * 10 + face_col;
    if (id == ENTER_LOWER_ID) calc.shift = 0;
    if (id == SHIFT_KEY_ID && row == strip_row(4)) return 0;
    return id;
}
