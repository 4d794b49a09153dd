// The words of the line mode: they act in every mode, are never recorded
// in a program and are matched before the buttons' names.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class LineWord : uint8_t { help, stack, registers, list, back, undo, redo, quit };

struct LineWordRow {
    LineWord word;
    const char* name;
    const char* what;  // for the help text's list of words
};

extern const LineWordRow line_word_table[];
extern const int line_word_count;

// The word that name spells, case ignored.
std::optional<LineWord> find_line_word(std::string_view name);
