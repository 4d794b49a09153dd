#include "screen/face.h"

#include "platform/platform.h"
#include "platform/surface.h"
#include "screen/face_labels.h"

void init_screen()
{
    platform->open_screen();
    surface_reset();
    text_background(0);
    text_window(1, 1, SCREEN_ROWS, SCREEN_COLS);
    clear_window();
}

void restore_screen()
{
    text_background(0);
    text_color(7);
    text_window(1, 1, SCREEN_ROWS, SCREEN_COLS);
    clear_window();
    platform->close_screen();
}

static void put(int row, int col, const char* text)
{
    set_position(row, col);
    write_text(text);
}

void draw_face_frame()
{
    text_color(7);
    put(7, 3, "\xDA");
    put(24, 3, "\xD4");
    put(7, 78, "\xBF");
    put(24, 78, "\xBE");
    for (int row = 8; row <= 23; ++row) {
        put(row, 3, "\xB3");
        put(row, 78, "\xB3");
    }
    for (int col = 4; col <= 77; ++col) {
        put(7, col, "\xC4");
        put(24, col, "\xCD");
    }
    put(24, 8, " M E R O - T A B L E T ");
}

static void draw_strip(int row, int col, const char* label)
{
    text_background(0);
    text_window(row, col, row, col + 5);
    clear_window();
    text_color(6);
    set_position(1, 1);
    write_text(label);
}

static void draw_cap(int top, int bottom, int col, int background, const char* label)
{
    text_background(background);
    text_window(top, col, bottom, col + 4);
    clear_window();
    text_color(0);
    set_position(1, 1);
    write_text(label);
}

void draw_button(int face_row, int face_col, const char* second_label, const char* primary_label)
{
    int col = button_col(face_col);
    draw_strip(strip_row(face_row), col, second_label);
    draw_cap(cap_row(face_row), cap_row(face_row) + 1, col, 7, primary_label);
}

void draw_2ndf_button()
{
    int col = button_col(2);
    draw_strip(strip_row(4), col, face_labels[32].strip);
    draw_cap(cap_row(4), cap_row(4) + 1, col, 6, face_labels[32].cap);
}

void draw_enter_button()
{
    int col = button_col(6);
    draw_strip(strip_row(3), col, face_labels[26].strip);
    draw_cap(cap_row(3), cap_row(4) + 1, col, 7, "");
    static const char* const letters[] = {"  E", "  N", "  T", "  E", "  R"};
    for (int i = 0; i < 5; ++i) {
        set_position(i + 1, 1);
        write_text(letters[i]);
    }
}

void draw_face()
{
    // The text colour of blank cells is invisible but kept in dumps: a face
    // redrawn after a help screen must equal the start-up face.
    text_color(7);
    text_background(0);
    text_window(1, 1, SCREEN_ROWS, SCREEN_COLS);
    clear_window();
    draw_face_frame();

    text_color(6);
    put(15, 21, "\xDA\xC4\xC4\xC4\xC4\xC4\304CLEAR\xC4\xC4\xC4\xC4\xC4\xC4\xBF");

    text_background(7);
    text_window(2, 3, 6, 78);
    clear_window();

    for (int id = 1; id <= 40; ++id) {
        if (id == 36) continue;
        if (id == 26)
            draw_enter_button();
        else if (id == 32)
            draw_2ndf_button();
        else
            draw_button((id - 1) / 10 + 1, (id - 1) % 10 + 1, face_labels[id].strip, face_labels[id].cap);
    }
}
