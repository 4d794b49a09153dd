/*
 * Picks the one cell the terminal cursor rests on after a repaint. It asks whichever part of the
 * screen is in front, taken in a fixed order of priority, where that part's text begins.
 */
#include "screen/cursor_place.h"

#include "platform/platform.h"
#include "screen/display.h"
#include "screen/face.h"
#include "screen/info_screens.h"
#include "screen/tape_screen.h"

namespace {

// cursor_place never passes nothing here. That value, and any value not listed, falls back to the
// top left.
CursorSpot screen_first_text(OverFace screen)
{
    switch (screen) {
    case OverFace::help: return help_first_text();
    case OverFace::program_listing: return program_listing_first_text();
    case OverFace::registers: return registers_first_text();
    case OverFace::backside: return backside_first_text();
    case OverFace::tape: return tape_chosen_text();
    case OverFace::nothing: break;
    }
    return CursorSpot{1, 1};
}

}  // namespace

CursorSpot cursor_place(const CalcState& state, const ProgramMemory& program, const ViewState& view,
                        const Foreground& shown)
{
    // Earlier checks win: with a help screen over the face and an error pending, the cursor goes
    // to the help text. An empty notice string counts as no notice.
    if (shown.screen != OverFace::nothing) return screen_first_text(shown.screen);
    if (shown.error) return error_text_start(*shown.error);
    if (shown.notice && *shown.notice) return notice_text_start(shown.notice);
    if (shown.marker_moving) return cap_label_start(view.selected_button, platform->ascii_labels());
    if (view.stack_window_shown) return stack_window_first_text();
    return display_row_end(state, program, shown.number_as_typed);
}
