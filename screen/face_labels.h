// What a key cap or a label strip says: the face's own label, or, where
// the terminal shows the face's glyphs as ASCII stand-ins, the button's
// ASCII name (what --help prints and scripts type), placed as the face
// places its labels.
#pragma once
#include <string>

#include "engine/buttons.h"

// Blanks before a label of this many characters: two before a lone
// character, none before one that fills the cap, one before the rest.
int label_indent(int length);

std::string face_label(const ButtonPlane& plane, bool ascii);
