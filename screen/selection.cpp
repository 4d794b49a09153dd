#include "screen/selection.h"

#include "core/calc_state.h"
#include "platform/surface.h"
#include "screen/face.h"

static void draw_marker(int face_row, int face_col, const char* glyph)
{
    int col = button_col(face_col) + 5;
    text_background(0);
    text_window(cap_row(face_row), col, cap_row(face_row) + 1, col + 1);
    text_color(15);
    clear_window();
    set_position(1, 1);
    write_text(glyph);
    set_position(2, 1);
    write_text(glyph);
}

void move_selection(int direction)
{
    int sel = calc.selected_button;
    if (sel < 1 || sel > 40) sel = 26;
    int r = (sel - 1) / 10 + 1;
    int c = sel - 10 * (r - 1);

    draw_marker(r, c, " ");
    switch (direction) {
    case SELECT_UP: r = r == 1 ? 4 : r - 1; break;
    case SELECT_DOWN: r = r == 4 ? 1 : r + 1; break;
    case SELECT_LEFT: c = c == 1 ? 10 : c - 1; break;
    case SELECT_RIGHT: c = c == 10 ? 1 : c + 1; break;
    default: break;
    }
    calc.selected_button = static_cast<int16_t>((r - 1) * 10 + c);
    draw_marker(r, c, "\x11");
}
