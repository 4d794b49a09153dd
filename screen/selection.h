// The keyboard selection marker beside the key caps.
#pragma once

#include "engine/selection.h"

// Erases the marker where it stood and draws it on the selected button.
void draw_selection_marker(SelectionChange change);
