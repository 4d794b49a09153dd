/*
 * Moves the keyboard selection marker: the old spot is blanked, then a pointer glyph is drawn on
 * two rows, five columns right of the new button's cap.
 */
#include "screen/selection.h"

#include "engine/buttons.h"
#include "platform/surface.h"
#include "screen/face.h"
#include "screen/palette.h"

static void draw_marker(ButtonId button, const char* glyph)
{
    int row = cap_row(button_face_row(button));
    int col = button_col(button_face_col(button)) + 5;
    use_role(ROLE_MARKER);
    text_window(row, col, row + 1, col + 1);
    clear_window();
    set_position(1, 1);
    write_text(glyph);
    set_position(2, 1);
    write_text(glyph);
}

void draw_selection_marker(SelectionChange change)
{
    // Erasing before drawing keeps the marker visible when both buttons are the same.
    draw_marker(change.from, " ");
    draw_marker(change.to, "\x11");
}
