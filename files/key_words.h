// Buttons as words, for keys given as text (mero -e) and program
// listings: each function by its name as the data log writes it, in
// UTF-8, by its ASCII name from the chart of --help, and by the other
// ASCII spellings that scripts have used.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/buttons.h"
#include "engine/key_word.h"

// The function a word names, case ignored: "√x" or "sqrt", "LN", "x<>y",
// "sigma+".
// Digits are not words here: "7" is a number to whoever reads the text.
std::optional<KeyWord> find_key_word(std::string_view word);

// The name of a function in UTF-8: "√x", "x↔y", "RAN#".
std::string key_word_name(ButtonId button, bool second);

// Every word find_key_word knows, each once (case ignored), spelt as the
// catalogue and the alias table spell it: what a shell offers after -e.
std::vector<std::string> key_word_spellings();

struct KeyAlias {
    const char* alias;
    ButtonId button;
    bool second;
};
// Spellings beside the names and the ASCII names, kept so that no script
// or habit breaks.
extern const KeyAlias key_aliases[];
extern const int key_alias_count;
