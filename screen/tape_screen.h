// The tape drawn over the face, in the face's colours: a title, a frame
// of TAPE_SHOWN_LINES lines with the chosen one lit as the display is,
// and a hint line with the keys.
#pragma once

#include "engine/tape.h"
#include "platform/surface.h"

constexpr int TAPE_SHOWN_LINES = 20;

// Which lines are on screen: the first shown and the chosen one, both
// counted from the oldest kept line.
struct TapeWindow {
    int first;
    int chosen;
};

// ascii: the buttons' ASCII names instead of their face labels.
void show_tape_screen(const Tape& tape, TapeWindow window, bool ascii);
// The chosen line's name as last drawn; the empty tape's message.
CursorSpot tape_chosen_text();
