/*
 * Draws the session's tape over the whole face. A centred title and a hint go in the strip
 * colours, then a frame, then up to TAPE_SHOWN_LINES lines from window.first, with the chosen line
 * in the display's colours. Each line is a button name padded to a fixed width, followed by the
 * line's X text right-aligned to a fixed column. Drawing also records where the chosen line's name
 * stands, or where the empty-tape message starts, in file-level state that tape_chosen_text
 * returns. That value is current only after show_tape_screen has run.
 */
#include "screen/tape_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "screen/face.h"
#include "screen/face_labels.h"
#include "screen/palette.h"
#include "text/blanks.h"

namespace {

constexpr int TITLE_ROW = 2;
constexpr int FRAME_TOP = 3;
constexpr int FIRST_LINE_ROW = FRAME_TOP + 1;
constexpr int FRAME_BOTTOM = FIRST_LINE_ROW + TAPE_SHOWN_LINES;
constexpr int HINT_ROW = FRAME_BOTTOM + 1;
// A line: the name from NAME_COL, X right-aligned up to X_LAST, lit
// from LIT_LEFT to LIT_RIGHT.
constexpr int LIT_LEFT = 18;
constexpr int NAME_COL = 20;
constexpr int NAME_WIDTH = 6;
constexpr int X_LAST = 58;
constexpr int LIT_RIGHT = 60;

constexpr char EMPTY_TEXT[] = "The tape is empty: nothing has been pressed in this session.";
constexpr char HINT_TEXT[] = "Up, Down, PgUp, PgDn: choose   Enter: recall its X   other keys: close";

// Starts at the first line's name, so it has a value even before anything is drawn.
CursorSpot chosen_spot{FIRST_LINE_ROW, NAME_COL};

void put(int row, int col, const std::string& text)
{
    // Each text gets a one-row window from its column to the face's right edge, and writing starts
    // at that window's left.
    text_window(row, col, row, FACE_COLS);
    set_position(1, 1);
    write_text(text.c_str());
}

// Columns count from 1. Integer division puts an odd leftover blank on the right.
int centred_col(const std::string& text) { return (FACE_COLS - static_cast<int>(text.size())) / 2 + 1; }

void put_centred(int row, const std::string& text) { put(row, centred_col(text), text); }

std::string line_name(const TapeLine& line, bool ascii)
{
    switch (line.source) {
    case TapeSource::paste: return "paste";
    case TapeSource::recall: return "tape";
    case TapeSource::press: break;
    }
    // A pressed line is named by the label of the plane it used, 2ndF or not, with blanks removed.
    return std::string(without_blanks(face_label(button_plane(line.button, line.second), ascii)));
}

std::string line_text(const TapeLine& line, bool ascii)
{
    char text[LIT_RIGHT - LIT_LEFT + 2];
    // Width of the X field: 58 - 20 - 6 + 1 = 33, so X ends at column 20 + 6 + 33 - 1 = 58. The 39
    // characters fit the 44-byte buffer.
    int x_width = X_LAST - NAME_COL - NAME_WIDTH + 1;
    std::snprintf(text, sizeof text, "%-*s%*s", NAME_WIDTH, line_name(line, ascii).c_str(), x_width, line.shown);
    return text;
}

void draw_line(const Tape& tape, int index, int row, bool chosen, bool ascii)
{
    // The whole lit span, two columns wider than the text on each side, is cleared in the line's
    // colours before the text is put on it.
    use_role(chosen ? ROLE_DISPLAY : ROLE_SCREEN);
    text_window(row, LIT_LEFT, row, LIT_RIGHT);
    clear_window();
    put(row, NAME_COL, line_text(tape_line(tape, index), ascii));
}

std::string title(const Tape& tape, TapeWindow window)
{
    if (tape.count == 0) return "The tape of this session";
    // window.chosen counts from 0, so the title shows it plus one.
    return "The tape of this session: line " + std::to_string(window.chosen + 1) + " of " +
           std::to_string(tape.count) + ", the newest at the bottom";
}

}  // namespace

void show_tape_screen(const Tape& tape, TapeWindow window, bool ascii)
{
    use_role(ROLE_SCREEN);
    text_window(1, 1, FACE_ROWS, FACE_COLS);
    clear_window();
    use_role(ROLE_STRIP);
    put_centred(TITLE_ROW, title(tape, window));
    put_centred(HINT_ROW, HINT_TEXT);
    draw_frame(FRAME_TOP, FRAME_BOTTOM);
    if (tape.count == 0) {
        use_role(ROLE_SCREEN);
        // The message goes on the frame's middle row, (4 + 24) / 2 = 14, centred.
        chosen_spot = CursorSpot{(FIRST_LINE_ROW + FRAME_BOTTOM) / 2, centred_col(EMPTY_TEXT)};
        put(chosen_spot.row, chosen_spot.col, EMPTY_TEXT);
        return;
    }
    // A short tape stands on the frame's bottom edge, as a printed one would.
    int shown = std::min(TAPE_SHOWN_LINES, tape.count - window.first);
    int top = FRAME_BOTTOM - shown;
    for (int i = 0; i < shown; ++i) {
        int index = window.first + i;
        draw_line(tape, index, top + i, index == window.chosen, ascii);
        // If the chosen line is not among those drawn, the spot keeps its earlier value.
        if (index == window.chosen) chosen_spot = CursorSpot{top + i, NAME_COL};
    }
}

CursorSpot tape_chosen_text() { return chosen_spot; }
