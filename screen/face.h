// The calculator face: display panel, frame and the 40 buttons.
#pragma once

#include "engine/buttons.h"
#include "platform/surface.h"

// The whole screen blank in the screen's colours.
void clear_screen();
void draw_face();
void draw_face_frame();
// The face's frame, from column 3 to 78, between rows top and bottom: the
// look of the face for screens drawn over it.
void draw_frame(int top, int bottom);
void draw_button(int face_row, int face_col, const char* second_label, const char* primary_label);
// ascii: the catalogue's ASCII names instead of the face's labels.
void draw_2ndf_button(bool ascii);
void draw_enter_button(bool ascii);

// Face geometry shared with the marker and the mouse map.
inline int strip_row(int face_row) { return 4 * face_row + 4; }
inline int cap_row(int face_row) { return 4 * face_row + 5; }
inline int button_col(int face_col) { return 7 * face_col; }

// The first character of the button's label on its cap (ENTER's top
// letter for either half); the cap's first cell when the label is blank.
CursorSpot cap_label_start(ButtonId id, bool ascii);
