/*
 * Draws the display panel: the number row in a text window over screen rows 3 and 4, columns 15 to
 * 42, the status strip on row 5, and the message or notice line on row 25. refresh_display builds
 * a ShownState snapshot of what it draws and skips the redraw when that snapshot and the surface
 * generation match those recorded after the last full refresh. That skip is not taken while
 * mantissa digits or the stack window are shown. After the number is written, its screen row is
 * rewritten whole. The cursor-place functions recompute the same columns and text lengths the
 * drawing uses, so a change to a column constant must hold for both.
 */
#include "screen/display.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/program_memory.h"
#include "platform/screen_reader.h"
#include "platform/surface.h"
#include "screen/display_text.h"
#include "screen/info_screens.h"
#include "screen/number_text.h"
#include "screen/palette.h"

namespace {

constexpr int PANEL_LEFT = 15;
constexpr int PANEL_RIGHT = 42;
// NUMBER_TOP and NUMBER_BOTTOM are screen rows; NUMBER_ROW counts inside that window, so row 2 is
// screen row 4.
constexpr int NUMBER_TOP = 3;
constexpr int NUMBER_BOTTOM = 4;
constexpr int NUMBER_ROW = 2;     // window row of the number text
constexpr int NUMBER_COL = 4;     // screen column 18
constexpr int EXPONENT_COL = NUMBER_COL + EXPONENT_OFFSET;  // screen column 35
constexpr int STATUS_ROW = 5;
// The error and notice lines use a one-row window spanning the whole face width on this screen
// row.
constexpr int ERROR_ROW = 25;

// The window and role are set before clear_window. The cursor is left at the number's first cell,
// row 2 and column 4 of the window.
void open_number_window()
{
    text_window(NUMBER_TOP, PANEL_LEFT, NUMBER_BOTTOM, PANEL_RIGHT);
    use_role(ROLE_DISPLAY);
    clear_window();
    set_position(NUMBER_ROW, NUMBER_COL);
}

void write_exponent_field(const CalcState& state)
{
    set_position(NUMBER_ROW, EXPONENT_COL);
    write_text(exponent_field(state).c_str());
}

// Clears the number window again, wiping the number text refresh_display has just written, and
// writes the current program row in its place.
void write_program_row(const CalcState& state, const ProgramMemory& program)
{
    char row[ROW_TEXT_SIZE];
    format_program_row(program, state.cur_row, row);
    clear_window();
    set_position(NUMBER_ROW, NUMBER_COL);
    write_text(row);
}

void put_status(int col, const char* text)
{
    // Row 1 is the only row of the status window, which is screen row 5.
    set_position(1, col);
    write_text(text);
}

// What the last full refresh drew, and the surface's generation just after
// it.  A running program refreshes after every press and again after every
// row, mostly with nothing changed; when neither the state shown nor the
// surface has changed since, a refresh would only redraw the same cells.
struct ShownState {
    uint64_t x_bits;  // bits, so that -0 and 0 differ
    int16_t digits, format, decimals, exponent, angle, mode;
    uint8_t typed, eex, point, shift, sto, rcl;
    char row[ROW_TEXT_SIZE];  // PRGM mode only
    bool operator==(const ShownState&) const = default;
};

// A single instance is shared by every call. Only refresh_display writes it, and
// display_already_shows reads it.
struct Refreshed {
    ShownState shown{};
    uint64_t shown_generation = 0;  // the surface starts at 1: nothing drawn yet
} refreshed;

ShownState state_to_show(const CalcState& state, const ProgramMemory& program)
{
    // Zero-initialised because the defaulted == compares every byte of row. This includes bytes
    // past its terminator, and the whole array outside PRGM mode, so bytes left unwritten must be
    // equal from one snapshot to the next.
    ShownState s{};
    s.x_bits = std::bit_cast<uint64_t>(state.x);
    s.digits = state.display_digits;
    s.format = state.display_format;
    s.decimals = state.entry_decimals;
    s.exponent = state.entry_exponent;
    s.angle = state.angle_mode;
    s.mode = state.calc_mode;
    s.typed = state.show_as_typed;
    s.eex = state.exponent_entry;
    s.point = state.entry_has_point;
    s.shift = state.shift;
    s.sto = state.sto_pending;
    s.rcl = state.rcl_pending;
    if (state.calc_mode == MODE_PRGM) format_program_row(program, state.cur_row, s.row);
    return s;
}

bool display_already_shows(const CalcState& state, const ViewState& view, const ShownState& s)
{
    // A skip needs all four: mantissa digits not shown (draw_mantissa does not record them), no
    // stack window, a surface generation unchanged since the last full refresh, and an identical
    // snapshot.
    return !state.show_mantissa && !view.stack_window_shown && surface_generation() == refreshed.shown_generation &&
           s == refreshed.shown;
}

// Centred together with the 28-character prompt.
constexpr int error_column(int length) { return 26 - length / 2; }
// A 51-character message starts at 26 - 25 = column 1, and a 52-character one would start at
// column 0. The window begins at column 1, so this is also the screen column.
int error_column(const ErrorMessage& message) { return error_column(static_cast<int>(std::strlen(message.text))); }
constexpr char ERROR_PROMPT[] = " - press any key to continue";
constexpr int ERROR_PROMPT_LENGTH = sizeof ERROR_PROMPT - 1;
// Checks the longest message at column 1 with its 28-character prompt: 1 + 51 + 28 - 1 = 79 must
// not pass FACE_COLS, and one more character would push the start below column 1.
static_assert(error_column(ERROR_TEXT_MAX) >= 1 && error_column(ERROR_TEXT_MAX + 1) < 1 &&
              error_column(ERROR_TEXT_MAX) + ERROR_TEXT_MAX + ERROR_PROMPT_LENGTH - 1 <= FACE_COLS);

int notice_length(const char* text) { return static_cast<int>(std::min<size_t>(std::strlen(text), FACE_COLS)); }
// Half the width left over, rounded down, plus one because columns count from 1. A notice as wide
// as the face starts at column 1.
int notice_column(const char* text) { return 1 + (FACE_COLS - notice_length(text)) / 2; }

// Mirrors what the panel drew: mantissa digits, the program row, or the display text with
// show_as_typed replaced by as_typed.
int number_text_length(const CalcState& state, const ProgramMemory& program, bool as_typed)
{
    char text[DISPLAY_TEXT_SIZE];
    if (state.show_mantissa) {
        format_mantissa_digits(state.x, text);
    } else if (state.calc_mode == MODE_PRGM) {
        format_program_row(program, state.cur_row, text);
    } else {
        CalcState shown_state = state;
        shown_state.show_as_typed = as_typed;
        format_display_text(shown_state, text);
    }
    return static_cast<int>(std::strlen(text));
}

// Screen row 3 + 2 - 1 = 4.
constexpr int NUMBER_SCREEN_ROW = NUMBER_TOP + NUMBER_ROW - 1;

// The number is written whole, so that it is spoken whole.
void number_drawn() { rewrite_row_whole(NUMBER_SCREEN_ROW); }

ColourRole error_role(const ErrorMessage& message) { return message.kind == KIND_WARNING ? ROLE_WARNING : ROLE_ERROR; }

// Shared by draw_error_line and clear_error_line, so both paint the row in the role of the
// message's kind.
void open_error_line(const ErrorMessage& message)
{
    ColourRole role = error_role(message);
    text_window(ERROR_ROW, 1, ERROR_ROW, FACE_COLS);
    use_role(role);
    clear_window();
}

}  // namespace

// Each refresh that draws writes the number text, the exponent field over it, and in PRGM mode a
// cleared window with the program row. It then draws the status strip and the stack window. Only
// after all this is the row rewritten and the snapshot with its generation recorded, so the
// generation covers this drawing.
void refresh_display(const CalcState& state, const ProgramMemory& program, const ViewState& view)
{
    ShownState to_show = state_to_show(state, program);
    if (display_already_shows(state, view, to_show)) return;
    open_number_window();

    char text[DISPLAY_TEXT_SIZE];
    format_display_text(state, text);
    write_text(text);
    if (state.exponent_entry) write_exponent_field(state);

    // In PRGM mode the row being edited takes the number's place.
    if (state.calc_mode == MODE_PRGM) write_program_row(state, program);

    draw_status_line(state);
    if (view.stack_window_shown) show_stack_window(state);
    number_drawn();
    refreshed.shown = to_show;
    refreshed.shown_generation = surface_generation();
}

// Leaves refreshed untouched; refresh_display never skips while show_mantissa is set, so its next
// call redraws over these digits.
void draw_mantissa(const CalcState& state)
{
    open_number_window();
    char digits[DISPLAY_TEXT_SIZE];
    format_mantissa_digits(state.x, digits);
    write_text(digits);
    number_drawn();
}

void draw_status_line(const CalcState& state)
{
    text_window(STATUS_ROW, PANEL_LEFT, STATUS_ROW, PANEL_RIGHT);
    use_role(ROLE_DISPLAY);
    clear_window();
    // Window columns of the five indicators, in the order status_indicators returns them; column 3
    // is screen column 17.
    static constexpr int columns[] = {3, 7, 12, 17, 22};
    StatusIndicators indicators = status_indicators(state);
    for (size_t i = 0; i < indicators.size(); ++i) put_status(columns[i], indicators[i]);
}

void draw_error_line(const ErrorMessage& message)
{
    open_error_line(message);
    set_position(1, error_column(message));
    write_text(message.text);
    write_text(ERROR_PROMPT);
    rewrite_row_whole(ERROR_ROW);
}

// The blank line keeps the colours of the message it held.
void clear_error_line(const ErrorMessage& message) { open_error_line(message); }

// Only the first notice_length characters are written, one by one, so a longer text is cut at the
// face width.
void draw_notice_line(const char* text)
{
    text_window(ERROR_ROW, 1, ERROR_ROW, FACE_COLS);
    use_role(ROLE_WARNING);
    clear_window();
    int n = notice_length(text);
    set_position(1, notice_column(text));
    for (int i = 0; i < n; ++i) write_char(static_cast<uint8_t>(text[i]));
    rewrite_row_whole(ERROR_ROW);
}

void clear_notice_line()
{
    text_window(ERROR_ROW, 1, ERROR_ROW, FACE_COLS);
    // Uses the screen's role, unlike clear_error_line, which keeps the message's colours.
    use_role(ROLE_SCREEN);
    clear_window();
}

CursorSpot display_row_end(const CalcState& state, const ProgramMemory& program, bool as_typed)
{
    int row = NUMBER_SCREEN_ROW;
    // Mantissa digits and PRGM mode hide the exponent field, even though refresh_display writes it
    // whenever exponent_entry is set.
    bool exponent_shown = state.exponent_entry && !state.show_mantissa && state.calc_mode != MODE_PRGM;
    if (exponent_shown)
        return CursorSpot{row, PANEL_LEFT + EXPONENT_COL - 1 + static_cast<int>(exponent_field(state).size())};
    return CursorSpot{row, PANEL_LEFT + NUMBER_COL - 1 + number_text_length(state, program, as_typed)};
}

CursorSpot error_text_start(const ErrorMessage& message) { return CursorSpot{ERROR_ROW, error_column(message)}; }

CursorSpot notice_text_start(const char* text) { return CursorSpot{ERROR_ROW, notice_column(text)}; }
