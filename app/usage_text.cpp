/*
 * Builds the --help text and the synopsis from option_table. with_value gives a row's spelling,
 * bracketed and alternatives join the rows of one use into synopsis lines, wrapped breaks the long
 * ones, and option_line lays out a row with its help. usage_lines gives four synopsis lines: the
 * face with the any and face options, -e with the keys options, the command options but -e as
 * alternatives, and the alone options as alternatives. help_text puts the synopsis, the face-side
 * options, the key chart and the remaining options between fixed paragraphs.
 */
#include "app/usage_text.h"

#include "app/key_chart.h"
#include "app/option_table.h"

namespace {

constexpr const char* FIRST = "usage: mero";
constexpr const char* NEXT = "       mero";
// The column where each option's help begins in the option list.
constexpr size_t HELP_COLUMN = 20;
// Synopsis lines fit an 80-column terminal; the rest of one goes under
// its first option.
constexpr size_t SYNOPSIS_WIDTH = 79;
// FIRST and NEXT are both 11 characters, so a continuation line's " [" lines up under the first
// bracket after "mero".
constexpr size_t SYNOPSIS_INDENT = 11;

const char* const ABOUT =
    "\n"
    "MERO is a full-screen RPN scientific calculator for an 80x24 terminal or larger.\n"
    "\n";

const char* const KEYS_HEAD =
    "\n"
    "Keys, laid out like the face: for each button its second function and\n"
    "the keys for it, then the keys for its primary function and that one.\n"
    "The names are also the words -e reads.  F is 2ndF; letters work in\n"
    "either case.\n"
    "\n";

const char* const KEYS_TAIL =
    "\n"
    "Other keys: Backspace CLx (deletes a row in PRGM mode), arrows move the\n"
    "      marker, Space presses the marked button, H help, K stack window,\n"
    "      M registers, B back side, U undo, Ctrl-R redo, Y offers X to the\n"
    "      terminal's clipboard, a pasted number enters X, Ctrl-L repaints,\n"
    "      Esc quit.  In PRGM mode Y offers the program as a listing (as\n"
    "      --list prints it), and a pasted listing (as --load-program reads\n"
    "      it) becomes the program and title; U takes it back.\n"
    "Mouse: click a key cap for its function, the label above it for the\n"
    "      second function.\n"
    "Tape: V lists this session's presses with X after each; Up, Down, PgUp\n"
    "      and PgDn choose one, Enter puts its X into X, other keys close it.\n"
    "\n"
    "Files in the current directory, or in DIR (one calculator per directory):\n"
    "  state.log    stack, registers and program, read at start, written at exit\n"
    "  data.log     every button press with the stack after it\n"
    "  data.log.1   the previous data.log\n"
    "\n"
    "Without a screen, for scripts:\n";

bool on_face_side(OptionUse use) { return use == OptionUse::alone || use == OptionUse::face || use == OptionUse::any; }

// "--log-limit SIZE", "-e KEYS|-" in the synopsis.
std::string with_value(const OptionRow& row, bool synopsis)
{
    std::string text = row.name;
    // The stdin marker "|-" goes only into the synopsis; the option list calls this with synopsis
    // false.
    if (takes_value(row)) text += std::string(" ") + row.value + (synopsis && row.dash_is_stdin ? "|-" : "");
    return text;
}

std::string bracketed(OptionUse use)
{
    std::string out;
    for (int i = 0; i < option_count; ++i)
        if (option_table[i].use == use) out += " [" + with_value(option_table[i], true) + "]";
    return out;
}

// The options of one use but `except`, as alternatives: " --list | ...".
std::string alternatives(OptionUse use, const OptionRow* except)
{
    std::string out;
    for (int i = 0; i < option_count; ++i) {
        const OptionRow& row = option_table[i];
        if (row.use != use || &row == except) continue;
        // A row with an alias gives two alternatives: the alias, then the name with its value.
        if (row.alias) out += std::string(out.empty() ? " " : " | ") + row.alias;
        out += (out.empty() ? " " : " | ") + with_value(row, true);
    }
    return out;
}

// Breaks a synopsis line before a " [" that would pass the width.
std::string wrapped(const std::string& line)
{
    std::string out;
    size_t start = 0;
    // The room is 79 on the first line and 68 on later ones, which carry the 11-blank indent. For
    // example, a 100-character line is cut at the last " [" that starts at or before index 79, and
    // the rest, starting with that " [", goes on the next line.
    while (line.size() - start > SYNOPSIS_WIDTH - (start ? SYNOPSIS_INDENT : 0)) {
        size_t room = SYNOPSIS_WIDTH - (start ? SYNOPSIS_INDENT : 0);
        size_t cut = line.rfind(" [", start + room);
        // The remainder starts with its own " [", which rfind finds at start. When there is no
        // other break inside the room, the remainder is left whole, longer than the width.
        if (cut == std::string::npos || cut <= start) break;
        out += line.substr(start, cut - start) + "\n" + std::string(SYNOPSIS_INDENT, ' ');
        start = cut;
    }
    return out + line.substr(start) + "\n";
}

const OptionRow* row_of(OptionId id)
{
    for (int i = 0; i < option_count; ++i)
        if (option_table[i].id == id) return &option_table[i];
    return nullptr;
}

// "  --log-limit SIZE  largest size ..." with the help's further lines
// under its first; a spelling too long for the column keeps two blanks.
std::string option_line(const OptionRow& row)
{
    std::string line = "  ";
    if (row.alias) line += std::string(row.alias) + ", ";
    line += with_value(row, false);
    // Pads the spelling out to column 20, so the 8 characters of "  --list" get 12 blanks. A
    // spelling of 20 or more characters gets two blanks instead.
    line.append(line.size() < HELP_COLUMN ? HELP_COLUMN - line.size() : 2, ' ');
    for (const char* c = row.help; *c; ++c) {
        line += *c;
        // Each newline in the help is followed by 20 blanks, so the further lines start under the
        // first.
        if (*c == '\n') line.append(HELP_COLUMN, ' ');
    }
    return line + "\n";
}

std::string option_lines(bool face_side)
{
    std::string out;
    for (int i = 0; i < option_count; ++i)
        if (on_face_side(option_table[i].use) == face_side) out += option_line(option_table[i]);
    return out;
}

}  // namespace

// -e has a line of its own with the options that go only with it.
std::string usage_lines()
{
    const OptionRow* keys = row_of(OptionId::keys);
    std::string out = wrapped(std::string(FIRST) + bracketed(OptionUse::any) + bracketed(OptionUse::face));
    out += wrapped(std::string(NEXT) + " " + with_value(*keys, true) + bracketed(OptionUse::keys));
    // keys is the -e row, left out because it has its own line. Unlike the first two, this line
    // and the next are not wrapped.
    out += NEXT + alternatives(OptionUse::command, keys) + "\n";
    out += NEXT + alternatives(OptionUse::alone, nullptr) + "\n";
    return out;
}

std::string help_text()
{
    return usage_lines() + ABOUT + option_lines(true) + KEYS_HEAD + key_chart() + KEYS_TAIL + option_lines(false);
}
