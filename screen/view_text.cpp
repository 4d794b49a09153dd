/*
 * Turns the information screens into lines of UTF-8 text. Help and the back side are drawn on the
 * surface and read back cell by cell, so their text comes from the drawing code itself. Stack and
 * register lines are built directly with the same formatter and E precision their screens use.
 * Calling the first two draws over whatever the surface held.
 */
#include "screen/view_text.h"

#include "platform/surface.h"
#include "screen/info_screens.h"
#include "screen/stored_value_text.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace {

constexpr int STACK_E_PRECISION = 9;       // as the stack window
constexpr int REGISTERS_E_PRECISION = 10;  // as the registers screen

// A screen is drawn once and read back, so its text has one source.
std::vector<std::string> read_back(int top, int left, int bottom, int right)
{
    std::vector<std::string> lines;
    for (int row = top; row <= bottom; ++row) {
        std::string line;
        for (int col = left; col <= right; ++col) append_utf8(line, cell_at(row, col).ch);
        // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Blank rows are dropped at the bottom and the top only; blank rows between text stay.
    size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(first));
    return lines;
}

std::string value_line(const char* label, double v, int e_precision)
{
    char value[32];
    format_stored_value(value, sizeof value, v, e_precision);
    return std::string(label) + value;
}

}  // namespace

std::vector<std::string> help_text_lines()
{
    show_help_screen();
    return read_back(2, 3, 24, 78);
}

std::vector<std::string> backside_text_lines()
{
    show_backside();
    return read_back(1, 1, FACE_ROWS, FACE_COLS);
}

std::vector<std::string> stack_text_lines(const CalcState& state)
{
    // LastX, which the stack window shows, is not among these lines.
    return {value_line("T: ", state.t, STACK_E_PRECISION), value_line("Z: ", state.z, STACK_E_PRECISION),
            value_line("Y: ", state.y, STACK_E_PRECISION), value_line("X: ", state.x, STACK_E_PRECISION)};
}

std::vector<std::string> register_text_lines(const CalcState& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) {
        // Builds "R0: " to "R9: ". The digit stays one character because i is below 10.
        const char label[] = {'R', static_cast<char>('0' + i), ':', ' ', '\0'};
        lines.push_back(value_line(label, state.reg[i], REGISTERS_E_PRECISION));
    }
    return lines;
}
