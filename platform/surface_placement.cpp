/*
 * Places the 80x25 face on a surface and builds the one line shown instead when the terminal
 * cannot hold it. size_notice picks, from forms ordered longest first, the first that fits the
 * width.
 */
#include "platform/surface_placement.h"

#include <vector>

bool surface_fits_terminal(int cols, int rows) { return cols >= FEWEST_COLS && rows >= FEWEST_ROWS; }

Region place_face(int cols, int rows)
{
    // On fewer than 25 rows the top is 0, so the face's blank row 1 stands above the surface. On
    // 30 rows, (30 - 25) / 2 + 1 = 3: rows 3 to 27, two spare above and three below.
    int top = rows < FACE_ROWS ? 0 : (rows - FACE_ROWS) / 2 + 1;
    return Region{top, (cols - FACE_COLS) / 2 + 1, FACE_ROWS, FACE_COLS};
}

namespace {

std::string size_text(int cols, int rows) { return std::to_string(cols) + "x" + std::to_string(rows); }

// Longest first: each names the sizes while there is room, and how to get
// out while there is room for that.
std::vector<std::string> too_small_forms(int cols, int rows)
{
    std::string need = size_text(FEWEST_COLS, FEWEST_ROWS), have = size_text(cols, rows);
    return {
        "MERO needs a terminal of at least " + need + "; this one is " + have + ". Esc quits.",
        "need " + need + ", have " + have + "; Esc quits",
        need + "; Esc quits",
        need + " needed",
        need,
    };
}

std::vector<std::string> too_large_forms(int cols, int rows)
{
    std::string have = size_text(cols, rows);
    return {
        "MERO cannot use a " + have + " terminal; make it smaller. Esc quits.",
        "too large: " + have + "; Esc quits",
        "too large; Esc quits",
        "too large",
    };
}

}  // namespace

std::string size_notice(int cols, int rows, bool too_large, int width)
{
    std::vector<std::string> forms = too_large ? too_large_forms(cols, rows) : too_small_forms(cols, rows);
    for (const std::string& form : forms)
        if (static_cast<int>(form.size()) <= width) return form;
    // When no form fits, the shortest is cut to width; a negative width gives an empty line.
    return forms.back().substr(0, static_cast<size_t>(width > 0 ? width : 0));
}
