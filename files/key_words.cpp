#include "files/key_words.h"

#include <vector>

#include "engine/buttons.h"
#include "text/cp437.h"

const KeyAlias key_aliases[] = {
    {"sigma+", BUTTON_SIGMA_PLUS, false}, {"sigma-", BUTTON_SIGMA_PLUS, true},
    // as earlier charts of --help wrote them
    {"->H.MS", BUTTON_Y_POW_X, true}, {"->H", BUTTON_RECIPROCAL, true}, {"->R", BUTTON_PERCENT, true},
    {"->P", BUTTON_GTO, true},        {"->RAD", BUTTON_SUBTRACT, true}, {"->DEG", BUTTON_ADD, true},
    {"f", BUTTON_2NDF, false},
};
const int key_alias_count = static_cast<int>(sizeof key_aliases / sizeof key_aliases[0]);

namespace {

struct NamedWord {
    std::string name;  // UTF-8, ASCII letters in lower case
    KeyWord word;
};

// Only ASCII letters have a case here; the glyphs of the names have none
// that anyone would type.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = folded(c);
    return out;
}

// A word read for a name already folded; nothing is copied, a token of
// scripted keys may be megabytes long.
bool same_folded(const std::string& name, std::string_view word)
{
    if (name.size() != word.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] != folded(word[i])) return false;
    return true;
}

bool is_digit_button(ButtonId button) { return button_keycode[button] <= 9; }

// Every word as the catalogue and the alias table spell it, with its
// function, in the order a search tries them.
template <typename Take>
void for_each_spelling(Take take)
{
    for (int plane = 0; plane < 2; ++plane)
        for (int n = 1; n <= BUTTON_COUNT; ++n) {
            ButtonId b = button_of_number(n);
            // The lower half of ENTER has the upper half's names.
            if (b == BUTTON_ENTER_LOWER || (plane == 0 && is_digit_button(b))) continue;
            take(key_word_name(b, plane == 1), KeyWord{b, plane == 1});
            take(std::string(button_plane(b, plane == 1).ascii), KeyWord{b, plane == 1});
        }
    for (int i = 0; i < key_alias_count; ++i)
        take(std::string(key_aliases[i].alias), KeyWord{key_aliases[i].button, key_aliases[i].second});
}

const std::vector<NamedWord>& named_words()
{
    static const std::vector<NamedWord> words = [] {
        std::vector<NamedWord> out;
        for_each_spelling([&](const std::string& name, KeyWord word) { out.push_back({folded(name), word}); });
        return out;
    }();
    return words;
}

}  // namespace

std::optional<KeyWord> find_key_word(std::string_view word)
{
    for (const NamedWord& w : named_words())
        if (same_folded(w.name, word)) return w.word;
    return std::nullopt;
}

std::string key_word_name(ButtonId button, bool second)
{
    if (!is_button(button)) return "?";
    return cp437_to_utf8(button_plane(button, second).name);
}

std::vector<std::string> key_word_spellings()
{
    std::vector<std::string> out;
    for_each_spelling([&](const std::string& name, KeyWord) {
        for (const std::string& seen : out)
            if (same_folded(folded(seen), name)) return;
        out.push_back(name);
    });
    return out;
}
