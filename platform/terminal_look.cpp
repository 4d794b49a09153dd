// How the surface looks on this terminal: its 16 text colours on 8
// backgrounds as curses colour pairs and attributes, and its characters
// as themselves, the terminal's line drawing or ASCII.
#include <langinfo.h>
#include <strings.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/terminal_internal.h"
#include "text/cp437.h"

namespace terminal {

namespace {

// ------------------------------------------------------------- colours

// How one combination of text colour (0-15) and background (0-7) is drawn.
struct Look {
    attr_t attrs;
    short pair;
    bool blank;  // text in its own background colour cannot be seen
};

// Curses returns the terminal to pair 0 after every refresh, and a cell
// in any other pair costs setting its colours and resetting them again:
// some 30 bytes for one changed character.  Pair 0 therefore has the
// resting colours, those of the cells that change at nearly every key.
struct PairColours {
    short fg = -1, bg = -1;  // -1: pair 0 is curses' own white on black
};

// How one code page 437 byte is shown: a character, plus A_ALTCHARSET
// when it is one of the terminal's line-drawing characters.
struct Glyph {
    wchar_t ch;
    attr_t attrs;
};

// How this terminal shows the surface's colours and characters, planned
// when the screen opens.
struct Appearance {
    Look looks[16][8];
    short next_pair = 1;  // the next colour pair to define
    PairColours resting_pair;
    Glyph glyphs[256];
    bool unicode_glyphs = false;  // a character beyond code page 437 may be shown as itself
} appearance;

// DOS palette order (blue is 1, red 4) to curses colours.
constexpr short curses_colour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short new_pair(short fg, short bg)
{
    if (fg == appearance.resting_pair.fg && bg == appearance.resting_pair.bg) return 0;
    init_pair(appearance.next_pair, fg, bg);
    return appearance.next_pair++;
}

// Gives pair 0 the curses colours of the resting text colour and
// background; a terminal that cannot redefine pair 0 keeps curses' own.
// Not one colour on itself: the eight-colour plan reads pair 0 there as
// "no such pair".
void rest_in(short fg, short bg)
{
    appearance.resting_pair = PairColours{};
    if (fg != bg && assume_default_colors(fg, bg) == OK) appearance.resting_pair = PairColours{fg, bg};
}

// A text colour that shows on the background, for blank cells' pairs.
int contrast(int bg) { return bg == 7 ? 0 : 7; }

// 16 colours: bright text uses colours 8-15.  120 pairs: every text
// colour on every background except the same colour.
void plan_sixteen_colours()
{
    short pair_of[16][8] = {};
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            if (fg != bg)
                pair_of[fg][bg] = new_pair(static_cast<short>(curses_colour[fg & 7] + (fg & 8)),
                                           curses_colour[bg]);
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            appearance.looks[fg][bg] =
                fg == bg ? Look{A_NORMAL, pair_of[contrast(bg)][bg], true} : Look{A_NORMAL, pair_of[fg][bg], false};
}

// 8 colours: bright text is its base colour in bold.  56 pairs for base
// colour on another background, then, while pairs last (a 64-pair
// terminal has 63), bright text on its own base colour, legible in DOS
// (yellow on brown).  Without such a pair it falls back to bold text in
// the contrast colour.
void plan_eight_colours()
{
    short pair_of[8][8] = {};
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
            if (fg != bg) pair_of[fg][bg] = new_pair(curses_colour[fg], curses_colour[bg]);
    for (int bg = 0; bg < 8 && appearance.next_pair < COLOR_PAIRS; ++bg)
        pair_of[bg][bg] = new_pair(curses_colour[bg], curses_colour[bg]);

    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            int base = fg & 7;
            bool bright = fg >= 8;
            attr_t bold = bright ? A_BOLD : A_NORMAL;
            if (base != bg)
                appearance.looks[fg][bg] = Look{bold, pair_of[base][bg], false};
            else if (bright && pair_of[bg][bg] != 0)
                appearance.looks[fg][bg] = Look{bold, pair_of[bg][bg], false};
            else
                appearance.looks[fg][bg] = Look{bold, pair_of[contrast(bg)][bg], !bright};
        }
}

// No colours: reverse video marks the coloured areas (the display panel,
// the key caps) so the face stays legible.
void plan_no_colours()
{
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            attr_t attrs = (bg != 0 ? A_REVERSE : A_NORMAL) | (fg >= 8 ? A_BOLD : A_NORMAL);
            appearance.looks[fg][bg] = Look{attrs, 0, fg == bg};
        }
}

}  // namespace

void plan_colours(int resting_text, int resting_background, bool colours)
{
    appearance.next_pair = 1;
    auto fg = curses_colour[resting_text & 7];
    auto bg = curses_colour[resting_background & 7];
    // Without start_color() curses sends no colour sequence at all.
    if (colours && has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS > 120) {
            rest_in(static_cast<short>(fg + (resting_text & 8)), bg);
            plan_sixteen_colours();
            return;
        }
        if (COLORS >= 8 && COLOR_PAIRS > 56) {
            rest_in(fg, bg);  // bright text is bold on top of its pair
            plan_eight_colours();
            return;
        }
    }
    plan_no_colours();
}

// -------------------------------------------------------------- glyphs

namespace {

// One ASCII cell for every glyph of the control range and the upper half,
// for terminals that cannot show the glyph itself: arrows become the
// ASCII character they point like, letters lose their accents.
constexpr char ascii_low[] = " oo****.#o#mfdd*><|!PS_|^v><L=^v";
constexpr char ascii_high[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"  // 80h-AFh
    "###|++++++|+++++++++-++++++++=+++++++++++++#####"  // B0h-DFh
    "aBGpEsutFOWd8fen=+><()/~o..Vn2# ";                // E0h-FFh
static_assert(sizeof ascii_low == 33 && sizeof ascii_high == 129, "one stand-in per byte");

char ascii_stand_in(unsigned char byte)
{
    if (byte < 0x20) return ascii_low[byte];
    if (byte == 0x7F) return '^';
    if (byte >= 0x80) return ascii_high[byte - 0x80];
    return static_cast<char>(byte);
}

struct LineGlyph {
    const char* bytes;  // every code page 437 byte drawn with this character
    char acs;           // its letter in the VT100 line-drawing set
};

// Single and double lines alike take the terminal's one kind of line.
constexpr LineGlyph line_glyphs[] = {
    {"\xB3\xBA", 'x'},                  // vertical
    {"\xC4\xCD", 'q'},                  // horizontal
    {"\xDA\xC9\xD5\xD6", 'l'},          // upper left
    {"\xBF\xBB\xB7\xB8", 'k'},          // upper right
    {"\xC0\xC8\xD4\xD3", 'm'},          // lower left
    {"\xD9\xBC\xBE\xBD", 'j'},          // lower right
    {"\xC3\xCC\xC6\xC7", 't'},          // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},          // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},          // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},          // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},          // cross
    {"\xB0\xB1\xB2", 'a'},              // shades
    {"\xDB", '0'},                      // full block
};

// The terminal's line-drawing character for a box-drawing byte, or an
// ASCII stand-in when it has none (acs_map then holds an ASCII one).
bool line_glyph(unsigned char byte, Glyph* out)
{
    for (const LineGlyph& line : line_glyphs)
        if (byte != 0 && std::strchr(line.bytes, byte)) {
            chtype acs = NCURSES_ACS(line.acs);
            out->ch = static_cast<wchar_t>(acs & A_CHARTEXT);
            out->attrs = acs & A_ATTRIBUTES;
            if (out->ch == 0) *out = Glyph{static_cast<wchar_t>(ascii_stand_in(byte)), A_NORMAL};
            return true;
        }
    return false;
}

}  // namespace

bool utf8_locale()
{
    use_user_character_set();
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// Wide characters need the user's character set; only LC_CTYPE, since
// LC_NUMERIC would turn decimal points into commas in printed numbers.
void use_user_character_set()
{
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == nullptr || (ctype[0] == 'C' && ctype[1] == '\0')) std::setlocale(LC_CTYPE, "");
}

// The locale cannot change while the program runs.
bool ascii_labels()
{
    static const bool ascii = !utf8_locale();
    return ascii;
}

// Unicode in a UTF-8 locale; in any other the terminal's line drawing
// for boxes and ASCII for the rest, so that no byte of a multibyte
// character ever reaches a terminal that would show it as two or three.
void plan_glyphs()
{
    bool unicode = utf8_locale();
    appearance.unicode_glyphs = unicode;
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        auto glyph = static_cast<wchar_t>(cp437_to_unicode(b));
        if (b >= 0x20 && b < 0x7F)
            appearance.glyphs[byte] = Glyph{static_cast<wchar_t>(b), A_NORMAL};
        else if (unicode && wcwidth(glyph) == 1)
            appearance.glyphs[byte] = Glyph{glyph, A_NORMAL};
        else if (unicode || !line_glyph(b, &appearance.glyphs[byte]))
            appearance.glyphs[byte] = Glyph{static_cast<wchar_t>(ascii_stand_in(b)), A_NORMAL};
    }
}

namespace {

// A character code page 437 has a glyph for is shown as today's byte is;
// any other as itself where the terminal speaks UTF-8 and it takes one
// column, and as '?' elsewhere, which is one cell everywhere.
Glyph glyph_of(char32_t ch)
{
    int byte = cp437_byte_of(ch);
    if (byte >= 0) return appearance.glyphs[byte];
    if (appearance.unicode_glyphs && ch <= WCHAR_MAX && wcwidth(static_cast<wchar_t>(ch)) == 1)
        return Glyph{static_cast<wchar_t>(ch), A_NORMAL};
    return Glyph{L'?', A_NORMAL};
}

}  // namespace

cchar_t cell_look(Cell cell)
{
    const Look& look = appearance.looks[cell.fg & 15][cell.bg & 7];
    Glyph glyph = look.blank ? appearance.glyphs[static_cast<unsigned char>(' ')] : glyph_of(cell.ch);
    wchar_t text[2] = {glyph.ch, L'\0'};
    cchar_t shown;
    setcchar(&shown, text, look.attrs | glyph.attrs, look.pair, nullptr);
    return shown;
}

}  // namespace terminal
