#include "files/state_file_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/machine.h"
#include "engine/program_memory.h"

namespace {

// Longer words are cut off: only their beginning can matter to a number.
const size_t MAX_WORD = 79;

struct Span {
    const char* text;
    size_t size;
};

const char CUT_SHORT[] = "cut short";
const char NO_VALUE[] = "a value does not read";
const char NO_END_LINE[] = "no END STATE FILE line";

struct Reader {
    const char* pos;
    const char* end;
    const char* fault;  // the first one met, null while there is none
};

void note_fault(Reader& r, const char* why)
{
    if (!r.fault) r.fault = why;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

void skip_blanks(Reader& r)
{
    while (r.pos < r.end && is_blank(*r.pos)) ++r.pos;
}

void skip_line_ends(Reader& r)
{
    while (r.pos < r.end && is_line_end(*r.pos)) ++r.pos;
}

// A word: a run of characters other than blanks, tabs and line ends,
// after skipping any of those.
bool read_word(Reader& r, Span* word)
{
    while (r.pos < r.end && (is_blank(*r.pos) || is_line_end(*r.pos))) ++r.pos;
    const char* start = r.pos;
    while (r.pos < r.end && !is_blank(*r.pos) && !is_line_end(*r.pos)) ++r.pos;
    *word = Span{start, static_cast<size_t>(r.pos - start)};
    return word->size > 0;
}

// The rest of the current line without its CR LF or LF; the line ends
// that follow (empty lines) are passed over.
bool read_rest_of_line(Reader& r, Span* line)
{
    if (r.pos >= r.end) return false;
    const char* start = r.pos;
    while (r.pos < r.end && *r.pos != '\n') ++r.pos;
    size_t size = static_cast<size_t>(r.pos - start);
    if (size > 0 && start[size - 1] == '\r') --size;
    *line = Span{start, size};
    skip_line_ends(r);
    return true;
}

// A whole line: a word read leaves the reader on the line end of its
// line, which belongs to that line, not to this one.
bool read_line(Reader& r, Span* line)
{
    skip_line_ends(r);
    return read_rest_of_line(r, line);
}

// from_chars reports a value beyond the double range without giving one.
// Words are at most MAX_WORD characters, so the mantissa alone cannot
// leave the range: a negative exponent means too small, otherwise too large.
double beyond_range(const char* first, const char* last)
{
    bool tiny = false;
    for (const char* p = first; p + 1 < last; ++p)
        if ((p[0] == 'e' || p[0] == 'E') && p[1] == '-') tiny = true;
    double magnitude = tiny ? 0.0 : HUGE_VAL;
    return *first == '-' ? -magnitude : magnitude;
}

// The longest leading part of the word that reads as a decimal number,
// 0 when there is none.  from_chars never looks at the locale and takes no
// hexadecimal; it reads "INF", "-INF" and "NAN" as the writer prints them.
double to_number(Span word, bool* readable)
{
    const char* first = word.text;
    const char* last = first + std::min(word.size, MAX_WORD);
    if (last - first >= 2 && first[0] == '+' && first[1] != '-' && first[1] != '+') ++first;
    double value = 0.0;
    auto [end, error] = std::from_chars(first, last, value);
    *readable = error != std::errc::invalid_argument;
    if (error == std::errc::result_out_of_range) return beyond_range(first, end);
    return error == std::errc() ? value : 0.0;
}

// Optional sign and digits, 0 when there are none.  Saturates far
// outside the rows; the caller clamps.
int16_t to_row(Span word, bool* readable)
{
    const char* p = word.text;
    const char* end = p + word.size;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int value = 0;
    *readable = p < end && *p >= '0' && *p <= '9';
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), 1000);
    return static_cast<int16_t>(negative ? -value : value);
}

bool crosses_line_end(const char* from, const char* to) { return std::any_of(from, to, is_line_end); }

// A word the text ends in may have lost its tail: the fault is then the
// text being cut short, which the end of the reading finds.
void check_number(Reader& r, bool readable, const char* line, Span word)
{
    if (word.text + word.size == r.end) return;
    if (!readable || crosses_line_end(line, word.text)) note_fault(r, NO_VALUE);
}

// "X:     1.0000000000E+00": the name is not looked at.  A number that
// has to be fetched from the next line is taken all the same, but the
// line it belongs to had none.
void read_named_value(Reader& r, double* value)
{
    Span name, number;
    if (!read_word(r, &name)) return;
    const char* after_name = r.pos;
    if (!read_word(r, &number)) return;
    bool readable = false;
    *value = to_number(number, &readable);
    check_number(r, readable, after_name, number);
}

// "PROGRAM TITLE: text": the title is the rest of this line only, so an
// empty title does not take the next line for itself.  Only spaces go
// before it: a TAB is the title's byte 09h, the glyph it begins with.
void read_title(Reader& r, CalcState& state)
{
    Span word, title;
    if (!read_word(r, &word) || !read_word(r, &word)) return;
    while (r.pos < r.end && *r.pos == ' ') ++r.pos;
    if (!read_rest_of_line(r, &title)) return;
    size_t size = std::min(title.size, size_t{PROGRAM_TITLE_SIZE - 1});
    std::memcpy(state.program_title, title.text, size);
    state.program_title[size] = '\0';
}

// "PROGRAM INDEX AT ROW: n": the fifth word is the number.
void read_row_number(Reader& r, int16_t* row)
{
    Span word;
    const char* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        if (!read_word(r, &word)) return;
        if (i == 0) first = word.text;
    }
    bool readable = false;
    *row = to_row(word, &readable);
    check_number(r, readable, first, word);
}

void copy_pair(char field[3], const char* text)
{
    field[0] = text[0];
    field[1] = text[1];
    field[2] = '\0';
}

// The fields sit at fixed places counted from the end of the line, so a
// row whose blank prefixes were skipped with the leading blanks still
// puts its key into ZZ.
void store_row_fields(ProgramMemory& program, int row, Span line)
{
    char fields[3][3] = {"  ", "  ", "  "};
    const char* s = line.text;
    size_t n = line.size;
    if (n == 1) {
        fields[2][0] = s[0];
        fields[2][1] = '\0';
    }
    if (n >= 2) copy_pair(fields[2], s + n - 2);
    if (n >= 5) copy_pair(fields[1], s + n - 5);
    if (n >= 8) copy_pair(fields[0], s + n - 8);
    for (int f = 0; f < 3; ++f) set_program_field(program, row, f, fields[f]);
}

bool same_text(Span span, const char* text)
{
    return span.size == std::strlen(text) && std::memcmp(span.text, text, span.size) == 0;
}

bool is_closing_line(Span label, Span rest) { return same_text(label, "END") && same_text(rest, "STATE FILE"); }

// "RR- XX YY ZZ": the label is not looked at; rows fill in file order.
// A hand-typed list may be shorter than 99 rows: its closing line ends
// the list instead of becoming a row.
bool read_program_row(Reader& r, ProgramMemory& program, int row)
{
    Span label, line;
    if (!read_word(r, &label)) return false;
    skip_blanks(r);
    if (!read_rest_of_line(r, &line)) return false;
    if (is_closing_line(label, line)) return false;
    store_row_fields(program, row, line);
    return true;
}

// After row 99 the writer puts the closing line; what follows it is not read.
void read_closing_line(Reader& r)
{
    Span label, rest;
    if (!read_word(r, &label)) return note_fault(r, CUT_SHORT);
    skip_blanks(r);
    if (!read_rest_of_line(r, &rest)) rest = Span{r.pos, 0};
    if (is_closing_line(label, rest)) return;
    // The text stops inside the closing line as the writer writes it.
    const char closing[] = "END STATE FILE";
    size_t left = static_cast<size_t>(r.end - label.text);
    bool cut = left < sizeof closing - 1 && std::memcmp(label.text, closing, left) == 0;
    note_fault(r, cut ? CUT_SHORT : NO_END_LINE);
}

}  // namespace

bool read_state_text(const char* text, size_t size, Machine* into, Fault* fault)
{
    CalcState& state = into->calc;
    // Rows the file does not reach stay filler rows; the pointer keeps
    // its value until it is read.
    clear_program(into->program);

    Reader r{text, text + size, nullptr};
    Span ignored;
    read_line(r, &ignored);  // version and date
    read_line(r, &ignored);  // "STACK REGISTERS VALUES:"
    for (double* value : {&state.x, &state.y, &state.z, &state.t, &state.last_x}) read_named_value(r, value);
    read_line(r, &ignored);  // "MEMORY REGISTERS VALUES:"
    for (double& value : state.reg) read_named_value(r, &value);
    read_title(r, state);
    read_row_number(r, &state.cur_row);
    read_row_number(r, &state.last_row);
    read_line(r, &ignored);  // list header
    read_line(r, &ignored);  // row 0, always blank
    int row = 1;
    while (row < PROGRAM_ROWS && read_program_row(r, into->program, row)) ++row;
    // A text that ends early, or closes its list early, has every value
    // it reaches and still lacks lines.
    if (row < PROGRAM_ROWS)
        note_fault(r, CUT_SHORT);
    else
        read_closing_line(r);
    // Whatever the file says, the pointer stays within the rows; it may
    // stand beyond the last row, as after GTO . nn.
    state.cur_row = clamp_program_row(state.cur_row);
    state.last_row = clamp_program_row(state.last_row);
    if (!r.fault) return true;
    *fault = Fault{0, r.fault};
    return false;
}
