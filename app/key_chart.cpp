/*
 * Builds the text chart of the keyboard. Each of four rows of ten buttons becomes four lines of
 * fixed-width cells, filled from the button catalogue and the key routes, with trailing blanks
 * trimmed and rows separated by a blank line. route_text turns a route into the keys to type,
 * putting the 2ndF button's own key before the key when the route goes through it.
 */
#include "app/key_chart.h"

#include "engine/buttons.h"

namespace {

constexpr int CELL = 7;
constexpr const char* INDENT = "  ";

std::string key_text(const Shortcut& s)
{
    switch (s.name) {
    case KeyName::character: return std::string(1, s.chars[0]);
    case KeyName::enter: return "Enter";
    case KeyName::backspace: return "Backspace";
    case KeyName::escape: return "Esc";
    case KeyName::up: return "Up";
    case KeyName::down: return "Down";
    case KeyName::left: return "Left";
    case KeyName::right: return "Right";
    case KeyName::page_up: return "PgUp";
    case KeyName::page_down: return "PgDn";
    case KeyName::paste: return "paste";
    }
    return "";
}

void add_cell(std::string& line, const std::string& text)
{
    line += text;
    // Cells are padded to seven columns; a text of seven or more gets one blank, so "Backspace"
    // takes ten and widens its line.
    line.append(text.size() < CELL ? CELL - text.size() : 1, ' ');
}

void add_line(std::string& out, std::string line)
{
    // An all-blank line gives npos here, and npos + 1 wraps to 0, so the whole line is erased and
    // only "\n" remains.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
}

}  // namespace

std::string route_text(KeyRoute route)
{
    if (!route.key) return "";
    std::string text = key_text(*route.key);
    if (!route.after_2ndf) return text;
    KeyRoute second = key_route(BUTTON_2NDF, false);
    // If 2ndF has no key, the chart shows nothing rather than a key that alone would reach the
    // primary function; with 2ndF on F, a route Q gives "F Q".
    return second.key ? key_text(*second.key) + " " + text : "";
}

std::string key_chart()
{
    std::string out;
    for (int row = 1; row <= 4; ++row) {
        if (row > 1) out += "\n";
        std::string strip = INDENT, strip_keys = INDENT, cap_keys = INDENT, cap = INDENT;
        for (int col = 1; col <= 10; ++col) {
            ButtonId b = button_at(row, col);
            // The lower half of ENTER has no strip of its own.
            bool has_strip = b != BUTTON_ENTER_LOWER;
            add_cell(strip, has_strip ? button_catalogue[b].second.ascii : "");
            add_cell(strip_keys, has_strip ? route_text(key_route(b, true)) : "");
            add_cell(cap_keys, route_text(key_route(b, false)));
            add_cell(cap, button_catalogue[b].primary.ascii);
        }
        add_line(out, strip);
        add_line(out, strip_keys);
        add_line(out, cap_keys);
        add_line(out, cap);
    }
    return out;
}
