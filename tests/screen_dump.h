// Reading the surface back: a stretch of cells as text, and screen dumps
// for golden tests: the face's 80x25 region as 25 lines of UTF-8 text (trailing
// blanks stripped), then a "--" line, 25 lines of text colours (hex digit
// per cell), 25 lines of backgrounds and the cursor's place, "cursor row,col".
#pragma once
#include <string>

// The code page 437 byte of the character in a cell of the face's region;
// '?' for one code page 437 has no glyph for.
char cp437_at(int row, int col);
// The code page 437 bytes of width cells from (row, col), blanks kept.
std::string screen_text(int row, int col, int width);
std::string trimmed(std::string s);
// The number on the display: row 4 from column 18, trailing blanks dropped.
std::string display_text();
// The bottom row, where notices and messages stand, blanks around it dropped.
std::string bottom_row_text();
// The status strip under the number (row 5 of the panel), blanks around it
// dropped: "STO  DEG  FIX  RUN".
std::string strip_text();

std::string dump_screen();
// Only the text part, as a terminal capture would show it.
std::string dump_screen_text();
// Compares dump_screen() with MERO_GOLDEN_DIR/<name>.dump; on a mismatch
// writes the actual dump to <name>.dump.actual and returns false.
bool matches_golden(const std::string& name, std::string* diff_report);
