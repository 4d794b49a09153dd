// A button as a speech synthesiser says it, for the marker's line in
// screen reader mode: "square root; second: x squared".
#pragma once
#include <string>

#include "engine/buttons.h"

std::string spoken_button(ButtonId button);
