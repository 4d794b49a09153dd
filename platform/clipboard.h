// The bytes that offer text to a terminal's clipboard: the xterm control
// sequence OSC 52 that xterm, kitty, iTerm2, foot and tmux (set-clipboard
// on) understand, also across SSH since it travels with the output.
#pragma once
#include <string>
#include <string_view>

std::string base64(std::string_view bytes);
// ESC ] 52 ; c ; <text in base64> BEL: "c" is the clipboard rather than
// the primary selection.
std::string clipboard_sequence(std::string_view text);
