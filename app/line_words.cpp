/*
 * Maps a typed word to one of the line mode's words by walking line_word_table in order and
 * comparing each name without regard to case; the table also carries each word's text for the
 * help.
 */
#include "app/line_words.h"

#include <cctype>

const LineWordRow line_word_table[] = {
    {LineWord::help, "help", "the help text"},
    {LineWord::stack, "stack", "T, Z, Y and X"},
    {LineWord::registers, "registers", "R0 to R9"},
    {LineWord::list, "list", "the program by names"},
    {LineWord::back, "back", "the back side of the calculator"},
    {LineWord::undo, "undo", "takes the last line of keys back"},
    {LineWord::redo, "redo", "does again what undo took back"},
    {LineWord::quit, "quit", "saves and quits, as Ctrl-D does"},
};
const int line_word_count = static_cast<int>(sizeof line_word_table / sizeof line_word_table[0]);

namespace {

bool same_ignoring_case(std::string_view a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Equal only when every byte matches case-folded and both end together: "STACK" matches
    // "stack", but "sta" and "stacks" match nothing.
    return i == a.size() && !b[i];
}

}  // namespace

std::optional<LineWord> find_line_word(std::string_view name)
{
    for (int i = 0; i < line_word_count; ++i)
        if (same_ignoring_case(name, line_word_table[i].name)) return line_word_table[i].word;
    return std::nullopt;
}
