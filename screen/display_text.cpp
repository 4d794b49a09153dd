/*
 * Gives the status indicators and the number row as plain strings, built from the same formatters
 * the drawn panel uses, so printed and drawn output agree.
 */
#include "screen/display_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "screen/number_text.h"
#include "text/blanks.h"

namespace {

// A corrupted mode must not index past a name table.
int name_index(int mode) { return std::clamp(mode, 0, 2); }

// STO wins when both are pending. Three blanks keep the indicator as wide as the others.
const char* prefix_indicator(const CalcState& state)
{
    if (state.sto_pending) return "STO";
    if (state.rcl_pending) return "RCL";
    return "   ";
}

}  // namespace

StatusIndicators status_indicators(const CalcState& state)
{
    // Mode values are clamped to 0 to 2 before they index the name tables.
    return {state.shift ? "f" : " ", prefix_indicator(state), angle_mode_names[name_index(state.angle_mode)],
            display_format_names[name_index(state.display_format)], calc_mode_names[name_index(state.calc_mode)]};
}

std::string changed_indicators(const CalcState& state)
{
    StatusIndicators now = status_indicators(state);
    StatusIndicators fresh = status_indicators(initial_calc_state());
    std::string out;
    for (size_t i = 0; i < now.size(); ++i) {
        std::string word(without_blanks(now[i]));
        // An indicator is dropped when it reads the same as in initial_calc_state() or holds only
        // blanks.
        if (std::strcmp(now[i], fresh[i]) == 0 || word.empty()) continue;
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::string exponent_field(const CalcState& state)
{
    char field[16];
    // Always signed, zero-padded to four characters with the sign: -5 gives "E-005" and 12 gives
    // "E+012".
    std::snprintf(field, sizeof field, "E%+04i", static_cast<int>(state.entry_exponent));
    return field;
}

std::string display_number_text(const CalcState& state)
{
    char text[DISPLAY_TEXT_SIZE];
    format_display_text(state, text);
    std::string row = text;
    if (state.exponent_entry) {
        std::string field = exponent_field(state);
        // A short text is padded to offset 17 and the field is laid over it there. For example,
        // "1.5" becomes "1.5", 14 blanks and "E+012" before trimming.
        if (row.size() < EXPONENT_OFFSET) row.resize(EXPONENT_OFFSET, ' ');
        row.replace(EXPONENT_OFFSET, std::min(row.size() - EXPONENT_OFFSET, field.size()), field);
    }
    return std::string(without_blanks(row));
}
