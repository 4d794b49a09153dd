#include "app/key_chart.h"

#include "engine/buttons.h"

namespace {

constexpr int CELL = 7;
constexpr const char* INDENT = "  ";

// The face's labels in ASCII, so that the chart reads the same in every
// terminal, man page and README.
struct AsciiLabel {
    const char* cap;
    const char* strip;
};
const AsciiLabel labels[BUTTON_COUNT + 1] = {
    {"", ""},
    {"sqrt", "x^2"}, {"e^x", "LN"}, {"10^x", "LOG"}, {"y^x", "->H.MS"}, {"1/x", "->H"},
    {"CHS", "pi"}, {"7", "FIX"}, {"8", "SCI"}, {"9", "ENG"}, {"/", "x<=y"},
    {"%", "->R"}, {"GTO", "->P"}, {"SIN", "SIN-1"}, {"COS", "COS-1"}, {"TAN", "TAN-1"},
    {"EEX", "x!"}, {"4", "DEG"}, {"5", "RAD"}, {"6", "GRD"}, {"*", "x=0"},
    {"R/S", "PSE"}, {"SST", "BST"}, {"Rdown", "PRGM"}, {"x<>y", "REG"}, {"CLx", "PREFX"},
    {"ENTER", "LASTx"}, {"1", "x,r"}, {"2", "y,r"}, {"3", "L.R."}, {"-", "->RAD"},
    {"ON", "HELP"}, {"f", "RAN#"}, {"P/R", "MEM"}, {"STO", "INT"}, {"RCL", "FRC"},
    {"ENTER", ""}, {"0", "mean"}, {".", "s"}, {"Sum+", "Sum-"}, {"+", "->DEG"},
};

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
    case KeyName::paste: return "paste";
    }
    return "";
}

void add_cell(std::string& line, const std::string& text)
{
    line += text;
    line.append(text.size() < CELL ? CELL - text.size() : 1, ' ');
}

void add_line(std::string& out, std::string line)
{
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
    return second.key ? key_text(*second.key) + " " + text : "";
}

std::string key_chart()
{
    std::string out;
    for (int row = 1; row <= 4; ++row) {
        if (row > 1) out += "\n";
        std::string strip = INDENT, strip_keys = INDENT, cap_keys = INDENT, cap = INDENT;
        for (int col = 1; col <= 10; ++col) {
            int16_t b = button_at(row, col);
            // The lower half of ENTER has no strip of its own.
            bool has_strip = b != BUTTON_ENTER_LOWER;
            add_cell(strip, labels[b].strip);
            add_cell(strip_keys, has_strip ? route_text(key_route(b, true)) : "");
            add_cell(cap_keys, route_text(key_route(b, false)));
            add_cell(cap, labels[b].cap);
        }
        add_line(out, strip);
        add_line(out, strip_keys);
        add_line(out, cap_keys);
        add_line(out, cap);
    }
    return out;
}
