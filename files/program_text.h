// The stored program as a text to read, mail and load again: the title on
// the first line, then one line a row with its number, the three fields
// as state.log holds them and the names of what it does:
//
//     05  44 40  2   STO + 2
//
// and last a check line, "# 05 rows, check 3FA2": the CRC-16/CCITT-FALSE
// of the title's code page 437 bytes and the rows' state.log texts
// ("05- 44 40  2"), with no line ends, so a row changed on the way is told.
//
// Text is UTF-8; the calculator's title is code page 437.
#pragma once
#include <string>
#include <vector>

#include "engine/machine.h"
#include "files/fault.h"

// The title, rows 1 to last_row of the program memory and the check line; a
// byte of the title or a field that is not printable ASCII is its code page
// 437 glyph.
std::string program_listing(const Machine& m);
// The number of rows as the check line writes it: "05".
std::string listing_row_count(const Machine& m);
// One row's line of the listing, without its line end; row 0 to 99.
std::string program_listing_row(const Machine& m, int row);

// The names of what a row does, in UTF-8 ("STO + 2", "FIX 4", "GTO 05");
// a code no button has reads "?".
std::string program_row_names(const char fields[3][3]);

struct RowFields {
    char field[3][3];  // XX, YY, ZZ as recording writes them
};

struct ProgramText {
    std::string title;  // code page 437
    std::vector<RowFields> rows;
};

// Reads a listing.  Lines end in CR LF, LF or a lone CR; a control
// character (C0 but TAB, DEL, C1) is refused wherever it stands, since
// messages and terminals would act on it.  The first line is the title,
// taken whole, its bytes below 20h written as their glyphs; the glyphs of
// 0Ah and 0Dh are refused, as state.log would read them as a line end.
// After it, blank lines and comments (from a # that begins a word) are
// passed over; every other line is a row: an optional row number of two
// digits (also "05-" as in state.log), then the fields, then the names.
// Fields need the row number before them; the numbers after it that make
// a row are the fields and win over the names, which must still be names.
// Without fields the names alone make the row, as recording would make it
// from those keys.  A row that recording cannot make, an unknown name, or more
// than 99 rows is refused: false, and *fault says on which line and why.
// A comment that begins "# ", a number and "row" and says "check" is a
// check line: one that does not parse, a second one, a row after it, or a
// count or check that disagrees with the title and rows read is refused on
// its line.  A listing without one is taken unchecked.
bool read_program_listing(const std::string& text, ProgramText* out, Fault* fault);

// Makes it the program and title of the machine: rows 1 to n, filler rows
// after them, the pointer on row 0.
void install_program(const ProgramText& program, Machine* into);
