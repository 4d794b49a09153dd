// Blanks around words: spaces and tabs, as typed in a file or padded
// into a field of the display.
#pragma once
#include <string_view>

bool is_blank(char c);
// The text without the blanks at either end.
std::string_view without_blanks(std::string_view text);
