#include "files/program_text.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "engine/scratch_recording.h"
#include "files/key_words.h"
#include "text/cp437.h"
#include "text/crc16.h"
#include "text/quoted_text.h"
#include "text/utf8.h"

namespace {

constexpr int MAX_ROWS = PROGRAM_ROWS - 1;
// A name quoted in a refusal's brief form, which a narrow row shows.
constexpr size_t BRIEF_QUOTE_LIMIT = 16;

std::string trimmed(const char* field)
{
    std::string s = field;
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first);
}

bool all_digits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string code_name(const std::string& code, bool second)
{
    if (!all_digits(code) || code.size() > 2) return "?";
    ButtonId button = button_of_keycode(std::stoi(code));
    return button == BUTTON_NONE ? "?" : key_word_name(button, second);
}

// A field of state.log as the face shows it, right-aligned in two columns:
// a byte that is no digit or blank is its glyph, never a control byte.
std::string field_text(const char* field)
{
    size_t n = strnlen(field, 2);
    return std::string(2 - n, ' ') + cp437_to_utf8(std::string(field, n));
}

// A button's KeyCode as a field of a program row holds it.
std::string code_of(ButtonId button) { return std::to_string(button_keycode[button]); }

bool is_code_of_one(const std::string& code, std::initializer_list<ButtonId> buttons)
{
    for (ButtonId b : buttons)
        if (code == code_of(b)) return true;
    return false;
}

// ------------------------------------------------ recording on the side

void press_digits(ScratchRecording& scratch, const std::string& digits)
{
    for (char c : digits) scratch.press(button_of_keycode(c - '0'));
}

bool same_row(const char recorded[3][3], const RowFields& f)
{
    for (int i = 0; i < 3; ++i)
        if (trimmed(recorded[i]) != trimmed(f.field[i])) return false;
    return true;
}

// GTO 00 as the memory fills after the last row: recording makes it a step
// where a row is recorded past the end of the program (after GTO . nn).
bool is_filler_step(const RowFields& f)
{
    return trimmed(f.field[0]).empty() && trimmed(f.field[1]) == code_of(BUTTON_GTO) && std::strcmp(f.field[2], "00") == 0;
}

// The fields pressed as a running program presses them, but in PRGM mode;
// a GTO's target is keyed as its digits.
bool fields_recordable(const RowFields& f)
{
    if (is_filler_step(f)) return true;
    ScratchRecording scratch;
    for (int i = 0; i < 2; ++i) {
        std::string code = trimmed(f.field[i]);
        if (!code.empty()) scratch.press(button_of_keycode(std::stoi(code)));
    }
    std::string key = trimmed(f.field[2]);
    if (trimmed(f.field[1]) == code_of(BUTTON_GTO))
        press_digits(scratch, key);
    else
        scratch.press(button_of_keycode(std::stoi(key)));
    return scratch.rows() == 1 && same_row(scratch.recorded().program.rows[1], f);
}

// A word of a row's names: a function, or digits keyed one by one.
struct NameToken {
    std::string text;
    std::optional<KeyWord> word;  // empty for digits
};

bool never_recorded(KeyWord w)
{
    struct Never {
        ButtonId button;
        bool second;
    };
    static const Never never[] = {
        {BUTTON_ON, false},  {BUTTON_ON, true},  {BUTTON_PR, false},       {BUTTON_PR, true},
        {BUTTON_SST, false}, {BUTTON_SST, true}, {BUTTON_ROLL_DOWN, true}, {BUTTON_CLX, true},
    };
    for (const Never& n : never)
        if (n.button == w.button && n.second == w.second) return true;
    return false;
}

// The names as a message quotes them.
std::string quoted_names(const std::vector<NameToken>& names)
{
    std::string joined;
    for (const NameToken& n : names) joined.append(joined.empty() ? "" : " ").append(n.text);
    return std::string("\"").append(quoted_text(joined)).append("\"");
}

// The row the names record, or why they record none: every name but the
// last leaves the row unfinished, and the last one finishes it.
bool record_names(const std::vector<NameToken>& names, RowFields* row, Fault* why)
{
    for (const NameToken& n : names)
        if (n.word && never_recorded(*n.word)) {
            *why = Fault{0, n.text + " is never recorded", ""};
            return false;
        }
    ScratchRecording scratch;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].word)
            scratch.press(*names[i].word);
        else
            press_digits(scratch, names[i].text);
        // A GTO's first digit makes a row that its second digit rewrites.
        bool unfinished = scratch.rows() == 0 || (scratch.rows() == 1 && scratch.recorded().calc.gto_record_digits == 1);
        bool last = i + 1 == names.size();
        if ((!last && !unfinished) || scratch.rows() > 1) {
            *why = Fault{0, quoted_names(names) + " records more than one row",
                         "the names record more than one row"};
            return false;
        }
    }
    if (scratch.rows() == 0) {
        *why = Fault{0, quoted_names(names) + " records no row", "the names record no row"};
        return false;
    }
    for (int i = 0; i < 3; ++i) std::snprintf(row->field[i], 3, "%s", scratch.recorded().program.rows[1][i]);
    return true;
}

// ------------------------------------------------------------ one line

std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;  // a comment begins with a word
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool is_row_label(const std::string& w)
{
    return (w.size() == 2 || (w.size() == 3 && w[2] == '-')) && all_digits(w.substr(0, 2));
}

bool is_field(const std::string& w) { return w.size() <= 2 && all_digits(w); }

// A name of the names part: a function, or digits (a register, a digit
// key, a GTO target).
bool read_names(const std::vector<std::string>& words, size_t from, std::vector<NameToken>* out, Fault* why)
{
    for (size_t i = from; i < words.size(); ++i) {
        NameToken t{words[i], std::nullopt};
        if (!all_digits(t.text)) {
            t.word = find_key_word(t.text);
            if (!t.word) {
                *why = Fault{0, "unknown name \"" + quoted_text(t.text) + "\"",
                             "unknown name \"" + quoted_text(t.text, BRIEF_QUOTE_LIMIT) + "\""};
                return false;
            }
        }
        out->push_back(t);
    }
    return true;
}

RowFields fields_from(const std::vector<std::string>& words, size_t from, size_t count)
{
    RowFields f{{"  ", "  ", "  "}};
    for (size_t k = 0; k < count; ++k)
        std::snprintf(f.field[3 - count + k], 3, "%s", words[from + k].c_str());
    return f;
}

std::string row_shape(const RowFields& f)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2.2s %2.2s %2.2s", f.field[0], f.field[1], f.field[2]);
    return text;
}

bool read_row(const std::string& line, RowFields* row, bool* is_row, Fault* why)
{
    std::vector<std::string> words = words_of(line);
    *is_row = !words.empty();
    if (words.empty()) return true;
    size_t from = is_row_label(words[0]) ? 1 : 0;
    if (from == words.size()) {
        *why = Fault{0, "row " + words[0] + " holds nothing", ""};
        return false;
    }
    size_t numbers = 0;
    if (from == 1)
        while (numbers < 3 && from + numbers < words.size() && is_field(words[from + numbers])) ++numbers;
    std::vector<NameToken> names;
    if (numbers > 0) {
        // At most one count of them makes a row: the prefixes of the
        // shapes recording makes never overlap.
        for (size_t count = numbers; count > 0; --count) {
            RowFields f = fields_from(words, from, count);
            if (!fields_recordable(f)) continue;
            if (!read_names(words, from + count, &names, why)) return false;
            *row = f;
            return true;
        }
        std::string shape = row_shape(fields_from(words, from, numbers));
        *why = Fault{0, "fields \"" + shape + "\" are no row recording makes", "fields \"" + shape + "\" make no row"};
        return false;
    }
    if (!read_names(words, from, &names, why)) return false;
    return record_names(names, row, why);
}

// The title line as state.log keeps it: its leading blanks go there too.
bool read_title(std::string line, std::string* title, Fault* why)
{
    size_t first = line.find_first_not_of(" \t");
    line = first == std::string::npos ? "" : line.substr(first);
    std::string bad;
    if (!utf8_to_cp437_text(line, title, &bad)) {
        *why = Fault{0, "the title holds \"" + quoted_text(bad) + "\", which code page 437 has not",
                     "a title sign not in code page 437"};
        return false;
    }
    // state.log keeps the title on one line of its own.
    size_t line_end = title->find_first_of("\r\n");
    if (line_end != std::string::npos) {
        std::string glyph = cp437_text_to_utf8(title->substr(line_end, 1));
        *why = Fault{0, "the title holds \"" + glyph + "\", which state.log would read as a line end",
                     "a title sign read as a line end"};
        return false;
    }
    if (title->size() > PROGRAM_TITLE_SIZE - 1) {
        std::string most = std::to_string(PROGRAM_TITLE_SIZE - 1);
        *why = Fault{0, "the title is longer than " + most + " characters",
                     "title longer than " + most + " characters"};
        return false;
    }
    return true;
}

// CR LF, LF and a lone CR each end a line.
std::string next_line(const std::string& text, size_t* pos)
{
    size_t end = text.find_first_of("\r\n", *pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(*pos, end - *pos);
    *pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return line;
}

// A terminal would act on these, and no name or title holds them; their
// glyphs (U+263A for 01h) are written instead.  TAB separates words.
bool control_free(const std::string& line, Fault* why)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(line[i]); };
    for (size_t i = 0; i < line.size(); ++i) {
        char32_t cp = 0;
        bool c1 = decode_utf8(line, i, &cp) == 2 && cp >= 0x80 && cp <= 0x9F;
        if ((byte(i) < 0x20 && byte(i) != '\t') || byte(i) == 0x7F || c1) {
            *why = Fault{0, "holds the control character \"" + quoted_text(line.substr(i, c1 ? 2 : 1)) + "\"",
                         "holds a control character"};
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------ the check line

// The title's bytes, then each row's text as state.log writes it, with no
// line ends: what the listing's last line checks.
uint16_t program_check(const std::string& title, const std::vector<RowFields>& rows)
{
    std::string bytes = title;
    for (size_t i = 0; i < rows.size(); ++i) {
        char text[ROW_TEXT_SIZE];
        format_row_text(static_cast<int>(i + 1), rows[i].field, text);
        bytes += text;
    }
    return crc16_ccitt_false(bytes);
}

std::vector<RowFields> rows_in_memory(const Machine& m)
{
    std::vector<RowFields> rows;
    int last = clamp_program_row(m.calc.last_row);
    for (int row = 1; row <= last; ++row) {
        RowFields f{};
        std::memcpy(f.field, m.program.rows[row], sizeof f.field);
        rows.push_back(f);
    }
    return rows;
}

std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

struct CheckLine {
    int rows;
    uint16_t check;
};

bool is_hex_upper(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// "# NN rows, check XXXX"; a comment that begins "# ", a number and "row"
// and says "check" is taken for one, so a check line damaged in the mail is
// refused rather than passed over, while "# 3 rows of setup" stays a comment.
bool looks_like_check_line(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, 2, "# ") != 0) return false;
    std::vector<std::string> w = words_of(line.substr(at + 2));
    return w.size() >= 2 && all_digits(w[0]) && w[1].compare(0, 3, "row") == 0 &&
           line.find("check") != std::string::npos;
}

bool read_check_line(const std::string& line, CheckLine* out)
{
    size_t at = line.find_first_not_of(" \t");
    size_t end = line.find_last_not_of(" \t") + 1;
    std::string text = line.substr(at, end - at);
    const std::string middle = " rows, check ";
    size_t digits = text.find(middle);
    if (text.compare(0, 2, "# ") != 0 || digits == std::string::npos) return false;
    std::string count = text.substr(2, digits - 2), hex = text.substr(digits + middle.size());
    if (!all_digits(count) || count.size() > 2 || hex.size() != 4) return false;
    for (char c : hex)
        if (!is_hex_upper(c)) return false;
    *out = CheckLine{std::stoi(count), static_cast<uint16_t>(std::stoul(hex, nullptr, 16))};
    return true;
}

// Whether the check line agrees with the title and rows read, or why not.
bool check_agrees(const CheckLine& line, const ProgramText& program, Fault* why)
{
    int rows = static_cast<int>(program.rows.size());
    if (line.rows != rows) {
        std::string counted = std::to_string(line.rows), held = std::to_string(rows);
        *why = Fault{0, "the check line counts " + counted + " rows, the listing holds " + held,
                     "the check counts " + counted + " rows, not " + held};
        return false;
    }
    uint16_t check = program_check(program.title, program.rows);
    if (line.check != check) {
        std::string says = hex4(line.check), gives = hex4(check);
        *why = Fault{0, "the check line says " + says + ", the title and rows give " + gives,
                     "check " + says + ", listing gives " + gives};
        return false;
    }
    return true;
}

}  // namespace

std::string program_row_names(const char fields[3][3])
{
    std::string xx = trimmed(fields[0]), yy = trimmed(fields[1]), zz = trimmed(fields[2]);
    bool digit_key = zz.size() == 1 && all_digits(zz);
    const std::string shift = code_of(BUTTON_2NDF), sto = code_of(BUTTON_STO), gto = code_of(BUTTON_GTO);
    if (xx.empty() && yy.empty() && !zz.empty()) return code_name(zz, false);
    if (xx.empty() && yy == shift && !zz.empty()) return code_name(zz, true);
    if (xx.empty() && is_code_of_one(yy, {BUTTON_STO, BUTTON_RCL}) && digit_key) return code_name(yy, false) + " " + zz;
    if (xx.empty() && yy == gto && all_digits(zz) && zz.size() <= 2)
        return code_name(gto, false) + " " + std::string(2 - zz.size(), '0') + zz;
    if (xx == sto && is_code_of_one(yy, {BUTTON_DIVIDE, BUTTON_MULTIPLY, BUTTON_SUBTRACT, BUTTON_ADD}) && digit_key)
        return code_name(sto, false) + " " + code_name(yy, false) + " " + zz;
    if (xx == shift && is_code_of_one(yy, {BUTTON_7, BUTTON_8, BUTTON_9}) && digit_key) return code_name(yy, true) + " " + zz;
    std::string out;
    for (const std::string& code : {xx, yy, zz})
        if (!code.empty()) out.append(out.empty() ? "" : " ").append(code_name(code, false));
    return out.empty() ? "?" : out;
}

std::string program_listing_row(const Machine& m, int row)
{
    const auto& fields = m.program.rows[clamp_program_row(row)];
    char number[8];
    std::snprintf(number, sizeof number, "%02d ", row);
    std::string out = number;
    for (const char* field : fields) out.append(" ").append(field_text(field));
    return out + "   " + program_row_names(fields);
}

std::string listing_row_count(const Machine& m)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", clamp_program_row(m.calc.last_row));
    return text;
}

std::string program_listing(const Machine& m)
{
    std::string out = cp437_text_to_utf8(m.calc.program_title) + "\n";
    int last = clamp_program_row(m.calc.last_row);
    for (int row = 1; row <= last; ++row) out += program_listing_row(m, row) + "\n";
    return out + "# " + listing_row_count(m) + " rows, check " +
           hex4(program_check(m.calc.program_title, rows_in_memory(m))) + "\n";
}

bool read_program_listing(const std::string& text, ProgramText* out, Fault* fault)
{
    *out = ProgramText{};
    auto refuse = [&](int line, Fault why) {
        why.at = line;
        *fault = why;
        return false;
    };
    if (text.empty()) return refuse(1, Fault{0, "no title line: the listing is empty", ""});
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte order mark is no title
    int number = 0;
    int check_at = 0;  // the line of the check, 0 without one
    CheckLine check{};
    while (pos < text.size()) {
        std::string line = next_line(text, &pos);
        ++number;
        Fault why;
        if (!control_free(line, &why)) return refuse(number, why);
        if (number == 1) {
            if (!read_title(line, &out->title, &why)) return refuse(number, why);
            continue;
        }
        if (looks_like_check_line(line)) {
            if (check_at != 0)
                return refuse(number, Fault{0, "a second check line; the first is on line " + std::to_string(check_at),
                                            "a second check line"});
            if (!read_check_line(line, &check))
                return refuse(number, Fault{0, "malformed check line, not \"# NN rows, check XXXX\"",
                                            "malformed check line"});
            check_at = number;
            continue;
        }
        RowFields row{};
        bool is_row = false;
        if (!read_row(line, &row, &is_row, &why)) return refuse(number, why);
        if (!is_row) continue;
        if (static_cast<int>(out->rows.size()) == MAX_ROWS)
            return refuse(number, Fault{0, "more than " + std::to_string(MAX_ROWS) + " rows", ""});
        if (check_at != 0)
            return refuse(number, Fault{0, "a row after the check line on line " + std::to_string(check_at),
                                        "a row after the check line"});
        out->rows.push_back(row);
    }
    Fault why;
    if (check_at != 0 && !check_agrees(check, *out, &why)) return refuse(check_at, why);
    return true;
}

void install_program(const ProgramText& program, Machine* into)
{
    clear_program_of(*into);
    int n = 0;
    for (const RowFields& row : program.rows) {
        if (++n > MAX_ROWS) break;
        for (int f = 0; f < 3; ++f) set_program_field(into->program, n, f, row.field[f]);
    }
    into->calc.last_row = static_cast<int16_t>(n);
    into->calc.cur_row = 0;
    std::snprintf(into->calc.program_title, PROGRAM_TITLE_SIZE, "%s", program.title.c_str());
}
