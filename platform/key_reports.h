// What a terminal speaking the progressive keyboard protocol (kitty's,
// also foot's, WezTerm's, Ghostty's) reports, as the calculator reads it:
// the answers to its question, and keys as CSI code[:...] [;mods[:event]]
// [;text] u.  Free of curses, so that tests can reach it.
#pragma once
#include <string_view>

#include "platform/platform.h"

namespace terminal {

// Asks whether the protocol is there, then for the device attributes that
// every terminal answers: the first answer alone means no.
constexpr char KEYBOARD_QUESTION[] = "\033[?u\033[c";
// Disambiguate escape codes: ESC, Alt+key and Ctrl+key arrive as reports.
constexpr char KEYBOARD_PUSH[] = "\033[>1u";
constexpr char KEYBOARD_POP[] = "\033[<u";

// The meaning of one key report: a key of its own, a character that goes
// the way the same byte typed raw goes, or nothing.
struct ReportedKey {
    enum Kind { nothing, key, character } kind;
    Key named;     // for key
    char32_t ch;   // for character
    bool operator==(const ReportedKey&) const = default;
};

// parameters: the bytes between CSI and the final u.
ReportedKey key_of_report(std::string_view parameters);
// The keys that keep their CSI number [;mods] ~ form under the protocol
// as without it (Page Up 5, Page Down 6); parameters: between CSI and ~.
ReportedKey key_of_tilde_report(std::string_view parameters);

// The answers that follow CSI: a protocol answer is "?flags" before u,
// device attributes "?..." before c.
bool is_protocol_answer(std::string_view parameters, char final);
bool is_device_attributes(std::string_view parameters, char final);

}  // namespace terminal
