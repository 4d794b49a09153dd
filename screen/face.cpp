/*
 * Draws the calculator face: a blank screen, the frame, the panel area on rows 2 to 6, and each
 * button as a label strip above a two-row cap, placed by the strip_row, cap_row and button_col
 * helpers. draw_face walks button numbers 1 to BUTTON_COUNT and skips ENTER's lower half, because
 * draw_enter_button draws one tall cap for both halves; 2ndF gets its own cap role.
 * cap_label_start recomputes where a cap's text begins, from the same labels the drawing writes.
 */
#include "screen/face.h"

#include <string>

#include "engine/buttons.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "screen/face_labels.h"
#include "screen/palette.h"

void clear_screen()
{
    use_role(ROLE_SCREEN);
    text_window(1, 1, FACE_ROWS, FACE_COLS);
    clear_window();
}

static void put(int row, int col, const char* text)
{
    set_position(row, col);
    write_text(text);
}

// Corners go at columns 3 and 78 on rows top and bottom, with side edges on the rows between. The
// top and bottom edges use different glyphs.
void draw_frame(int top, int bottom)
{
    use_role(ROLE_SCREEN);
    // A full-screen window, so put's row and column are screen coordinates. draw_face relies on
    // this window still being set after draw_face_frame.
    text_window(1, 1, FACE_ROWS, FACE_COLS);
    put(top, 3, "\xDA");
    put(bottom, 3, "\xD4");
    put(top, 78, "\xBF");
    put(bottom, 78, "\xBE");
    for (int row = top + 1; row < bottom; ++row) {
        put(row, 3, "\xB3");
        put(row, 78, "\xB3");
    }
    for (int col = 4; col <= 77; ++col) {
        put(top, col, "\xC4");
        put(bottom, col, "\xCD");
    }
}

void draw_face_frame()
{
    draw_frame(7, 24);
    // The title is written into the bottom edge from column 8, over the edge glyphs just drawn.
    put(24, 8, " M E R O - T A B L E T ");
}

static void draw_strip(int row, int col, const char* label)
{
    use_role(ROLE_STRIP);
    // The strip is six cells wide, and the cap below is five. For face row 1 and face column 2,
    // the strip is row 8, columns 14 to 19, and the cap is rows 9 and 10, columns 14 to 18.
    text_window(row, col, row, col + 5);
    clear_window();
    set_position(1, 1);
    write_text(label);
}

static void draw_cap(int top, int bottom, int col, ColourRole role, const char* label)
{
    use_role(role);
    text_window(top, col, bottom, col + 4);
    clear_window();
    set_position(1, 1);
    write_text(label);
}

void draw_button(int face_row, int face_col, const char* second_label, const char* primary_label)
{
    int col = button_col(face_col);
    draw_strip(strip_row(face_row), col, second_label);
    draw_cap(cap_row(face_row), cap_row(face_row) + 1, col, ROLE_CAP, primary_label);
}

void draw_2ndf_button(bool ascii)
{
    const ButtonRow& button = button_catalogue[BUTTON_2NDF];
    int row = button_face_row(BUTTON_2NDF);
    int col = button_col(button_face_col(BUTTON_2NDF));
    draw_strip(strip_row(row), col, face_label(button.second, ascii).c_str());
    draw_cap(cap_row(row), cap_row(row) + 1, col, ROLE_SHIFT_CAP, face_label(button.primary, ascii).c_str());
}

// ENTER's letters stand down the middle of its cap.
constexpr int ENTER_LETTER_COL = 3;

// The tall cap spans the upper half's row and the lower half's, its
// label down the middle column, a letter a row.
void draw_enter_button(bool ascii)
{
    const ButtonRow& button = button_catalogue[BUTTON_ENTER];
    int upper = button_face_row(BUTTON_ENTER);
    int lower = button_face_row(BUTTON_ENTER_LOWER);
    int col = button_col(button_face_col(BUTTON_ENTER));
    draw_strip(strip_row(upper), col, face_label(button.second, ascii).c_str());
    // The blank cap runs from the upper half's cap row to one row past the lower half's cap row.
    draw_cap(cap_row(upper), cap_row(lower) + 1, col, ROLE_CAP, "");
    // The raw label is used without face_label's indent, because the letters are set one per row
    // in a single column.
    const char* label = ascii ? button.primary.ascii : button.primary.face;
    for (int i = 0; label[i]; ++i) {
        set_position(i + 1, ENTER_LETTER_COL);
        write_char(static_cast<uint8_t>(label[i]));
    }
}

void draw_face()
{
    clear_screen();
    draw_face_frame();

    use_role(ROLE_STRIP);
    // Still in draw_frame's full-screen window, so these are screen coordinates.
    put(15, 21, "\xDA\xC4\xC4\xC4\xC4\xC4\304CLEAR\xC4\xC4\xC4\xC4\xC4\xC4\xBF");

    use_role(ROLE_PANEL);
    // Clears the panel area in the panel's colours; the number, status and stack windows are drawn
    // onto it.
    text_window(2, 3, 6, 78);
    clear_window();

    bool ascii = platform->ascii_labels();
    for (int n = 1; n <= BUTTON_COUNT; ++n) {
        ButtonId id = button_of_number(n);
        if (id == BUTTON_ENTER_LOWER) continue;
        if (id == BUTTON_ENTER)
            draw_enter_button(ascii);
        else if (id == BUTTON_2NDF)
            draw_2ndf_button(ascii);
        else
            draw_button(button_face_row(id), button_face_col(id),
                        face_label(button_catalogue[id].second, ascii).c_str(),
                        face_label(button_catalogue[id].primary, ascii).c_str());
    }
}

CursorSpot cap_label_start(ButtonId id, bool ascii)
{
    if (id == BUTTON_ENTER_LOWER) id = BUTTON_ENTER;
    int row = cap_row(button_face_row(id));
    int col = button_col(button_face_col(id));
    // ENTER's letters are at window column 3 of its cap, which is cap column col + 2.
    if (id == BUTTON_ENTER) return CursorSpot{row, col + ENTER_LETTER_COL - 1};
    std::string label = face_label(button_catalogue[id].primary, ascii);
    size_t first = label.find_first_not_of(' ');
    // An ASCII label of one character gets two leading blanks, so first is 2 and the spot is col +
    // 2.
    return CursorSpot{row, col + (first == std::string::npos ? 0 : static_cast<int>(first))};
}
