/*
 * Reads a key map text into a KeyMap line by line, and writes one back out. parse_key_map skips
 * blank and # lines and passes each other line to add_binding, which checks the key field through
 * key_of and the name through find_key_word, and refuses a key the program has or one bound
 * before. A Reading keeps, beside the map being built, the line of each binding, so a repeated key
 * can name its earlier line.
 */
#include "files/key_map.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/buttons.h"
#include "files/key_words.h"
#include "text/blanks.h"
#include "text/format_character.h"
#include "text/quoted_text.h"
#include "text/typed_sign.h"
#include "text/utf8.h"

namespace {

// A message stands on the bottom row with the line number and the words
// after it; a long token would push those off.
constexpr size_t QUOTE_LIMIT_HERE = 12;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string quoted(std::string_view s)
{
    return std::string("\"").append(quoted_text(s, QUOTE_LIMIT_HERE)).append("\"");
}

std::string code_point_name(char32_t cp)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

// The key a KEY field names, or why it names none (*fault's message).
std::optional<char32_t> key_of(std::string_view field, Fault* fault)
{
    char32_t cp = 0;
    size_t length = decode_utf8(field, 0, &cp);
    if (length == 0) {
        fault->message = quoted(field) + " is not UTF-8";
        return std::nullopt;
    }
    if (length != field.size()) {
        fault->message = quoted(field) + " is not one character";
        return std::nullopt;
    }
    // Format characters are tested before the typed-sign test so an invisible character gets its
    // own message rather than the control-or-blank one.
    if (is_format_character(cp)) {
        fault->message = code_point_name(cp) + " is an invisible format character, not a key";
        return std::nullopt;
    }
    if (!is_typed_sign(cp)) {
        fault->message = code_point_name(cp) + " is a control or a blank, not a key";
        return std::nullopt;
    }
    return cp;
}

// The map as it is read, with the line of each binding.
struct Reading {
    KeyTaken taken;
    KeyMap* out;
    // lines[i] is the file line of out->bindings[i]; the two grow together in add_binding.
    std::vector<int> lines;
};

int line_of(const Reading& r, char32_t key)
{
    for (size_t i = 0; i < r.out->bindings.size(); ++i)
        if (r.out->bindings[i].key == key) return r.lines[i];
    // 0 for no binding: lines count from 1, so the caller can test the result as a truth value.
    return 0;
}

// One KEY NAME line added to the map; false with *fault's message when it
// cannot be.
bool add_binding(std::string_view text, int number, Reading* r, Fault* fault)
{
    size_t blank = 0;
    while (blank < text.size() && !is_blank(text[blank])) ++blank;
    std::string_view key_field = text.substr(0, blank);
    std::string_view name = without_blanks(text.substr(blank));
    size_t inner_blank = 0;
    while (inner_blank < name.size() && !is_blank(name[inner_blank])) ++inner_blank;
    // Example: "ü sqrt" gives the key field ü and the name sqrt; "ü sqrt x" leaves a blank inside
    // the name and is refused.
    if (name.empty() || inner_blank != name.size()) {
        fault->message = "a key, a blank and a name expected";
        return false;
    }
    std::optional<char32_t> key = key_of(key_field, fault);
    if (!key) return false;
    std::optional<KeyWord> word = find_key_word(name);
    if (!word) {
        fault->message = "unknown name " + quoted(name);
        return false;
    }
    if (r->taken(*key)) {
        fault->message = quoted(key_field) + " is already a key";
        return false;
    }
    if (int earlier = line_of(*r, *key)) {
        fault->message = quoted(key_field) + " is already mapped on line " + std::to_string(earlier);
        return false;
    }
    r->out->bindings.push_back(KeyBinding{*key, *word});
    r->lines.push_back(number);
    return true;
}

}  // namespace

bool parse_key_map(std::string_view text, KeyTaken taken, KeyMap* out, Fault* fault)
{
    *out = KeyMap{};
    // Some editors begin a UTF-8 file with a byte-order mark.
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    Reading reading{taken, out, {}};
    int number = 0;
    while (!text.empty()) {
        // Every line is counted, blank and comment lines too, so fault->at is the line number an
        // editor shows.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes the rest of the text; a final newline leaves the
        // text empty, so no extra line is counted.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = without_blanks(line);
        // Trimmed first, so an indented # also starts a comment; a line binding the key # itself
        // is therefore read as a comment.
        if (line.empty() || line.front() == '#') continue;
        if (!add_binding(line, number, &reading, fault)) {
            *out = KeyMap{};
            fault->at = number;
            return false;
        }
    }
    return true;
}

std::string key_map_text(const KeyMap& map)
{
    std::string text;
    for (const KeyBinding& b : map.bindings) {
        append_utf8(text, b.key);
        text += ' ';
        text += button_plane(b.word.button, b.word.second).ascii;
        text += '\n';
    }
    return text;
}
