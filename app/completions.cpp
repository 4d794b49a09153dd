/*
 * Builds the bash, zsh and fish completion scripts as text from the option table and the key-word
 * spellings. Each builder walks option_table and turns every row's name, alias, help and value
 * kind into that shell's syntax, then inlines the key-word list as a quoted array or function. The
 * quoting helpers differ by shell: sh_quoted closes and reopens single quotes, fish_quoted
 * backslash-escapes quotes and backslashes, and zsh_description escapes what would end an
 * _arguments description. Nothing is kept between calls: each call rebuilds its whole script.
 */
#include "app/completions.h"

#include <vector>

#include "app/option_table.h"
#include "files/key_words.h"

namespace {

const char* const MADE = "# Made by the build from mero's option table and button names.\n";

// 'text' for bash and zsh: nothing inside single quotes is special but the
// quote itself, which closes, is escaped, and reopens.
std::string sh_quoted(const std::string& text)
{
    std::string out = "'";
    // Example: it's becomes 'it'\''s', where the quote closes the string, an escaped quote
    // follows, and a new quote reopens it.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// 'text' for fish, where a backslash inside single quotes escapes too.
std::string fish_quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        // Both the quote and the backslash take a backslash, so a\b becomes 'a\\b' and it's
        // becomes 'it\'s'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// An option's help on one line, as a shell's description.
std::string summary(const OptionRow& row)
{
    std::string text = row.help;
    // Newlines become spaces, so a help written over several lines fits the one line a shell
    // description needs.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Inside zsh's [description] of _arguments a backslash escapes the
// brackets and colons that would end it.
std::string zsh_description(const OptionRow& row)
{
    std::string out;
    for (char c : summary(row)) {
        // The backslash itself is escaped as well, or one already in the help would escape the
        // character after it.
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string quoted_list(const std::vector<std::string>& words, std::string (*quote)(const std::string&))
{
    std::string out;
    // Each word goes on its own indented line, ready to sit between a shell array's parentheses.
    for (const std::string& w : words) out += "    " + quote(w) + "\n";
    return out;
}

std::vector<std::string> option_spellings()
{
    std::vector<std::string> out;
    for (int i = 0; i < option_count; ++i) {
        // Where a row has an alias, it goes into the list just before the row's name.
        if (option_table[i].alias) out.push_back(option_table[i].alias);
        out.push_back(option_table[i].name);
    }
    return out;
}

// The options whose value bash completes one way, as a case pattern.
std::string bash_pattern(ValueKind kind)
{
    std::string out;
    // Names are joined with '|' into a pattern such as --a|--b; with no row of that kind the
    // result is '', which keeps the case arm valid and matches only an empty previous word.
    for (int i = 0; i < option_count; ++i)
        if (option_table[i].completes == kind) out.append(out.empty() ? "" : "|").append(option_table[i].name);
    return out.empty() ? "''" : out;
}

}  // namespace

std::string bash_completion()
{
    // The options and key words go into two arrays. _mero_offer compares the typed word
    // case-insensitively, after removing backslashes and one leading quote. _mero chooses by the
    // option before the cursor: key words, files, directories or nothing, and otherwise offers the
    // options. When readline has split --name=VALUE at the '=', prev is taken from the word before
    // the '=', so the value is completed for that option.
    return "# bash completion for mero\n" + std::string(MADE) +
           "_mero_options=(\n" + quoted_list(option_spellings(), sh_quoted) + ")\n"
           "_mero_key_words=(\n" + quoted_list(key_word_spellings(), sh_quoted) + ")\n"
           "\n"
           "# Offers the words of the array named $1 that begin with $2, case\n"
           "# ignored.  Readline quotes what it inserts, as for file names.\n"
           "_mero_offer()\n"
           "{\n"
           "    local -n words=$1\n"
           "    local typed=${2//\\\\/} word\n"
           "    typed=${typed#[\\\"\\']}\n"
           "    for word in \"${words[@]}\"; do\n"
           "        [[ ${word,,} == \"${typed,,}\"* ]] && COMPREPLY+=(\"$word\")\n"
           "    done\n"
           "    compopt -o filenames 2>/dev/null\n"
           "}\n"
           "\n"
           "_mero()\n"
           "{\n"
           "    local cur=$2 prev=$3\n"
           "    COMPREPLY=()\n"
           "    # --name=VALUE: readline splits at the \"=\".\n"
           "    if [[ $prev == = ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
           "    elif [[ $cur == = ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD-1]} cur=\n"
           "    fi\n"
           "    case $prev in\n"
           "    " + bash_pattern(ValueKind::key_words) + ") _mero_offer _mero_key_words \"$cur\"; return ;;\n"
           "    " + bash_pattern(ValueKind::file) + ")\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
           "        return ;;\n"
           "    " + bash_pattern(ValueKind::directory) + ")\n"
           "        compopt -o filenames 2>/dev/null\n"
           "        mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"
           "        return ;;\n"
           "    " + bash_pattern(ValueKind::free_text) + ") return ;;\n"
           "    esac\n"
           "    _mero_offer _mero_options \"$cur\"\n"
           "}\n"
           "complete -F _mero mero\n";
}

std::string zsh_completion()
{
    std::string argument_lines;
    for (int i = 0; i < option_count; ++i) {
        const OptionRow& row = option_table[i];
        // A row with an alias uses zsh's brace form {alias,name}, so both spellings share one
        // spec.
        std::string names = row.alias ? std::string("{") + row.alias + "," + row.name + "}" : row.name;
        // --help and --version go with nothing else.
        std::string excludes = row.use == OptionUse::alone ? "'(- *)'" : "";
        // A long option that takes a value gets '=[' so zsh also accepts --name=VALUE, while every
        // other option gets a plain '['.
        bool long_value = takes_value(row) && row.name[1] == '-';
        std::string argument = long_value ? "=[" : "[";
        argument.append(zsh_description(row)).append("]");
        if (takes_value(row)) {
            // A value is completed as files, directories or key words, or with a single space for
            // free text, so that nothing is offered for it.
            std::string action = row.completes == ValueKind::file        ? "_files"
                                 : row.completes == ValueKind::directory ? "_directories"
                                 : row.completes == ValueKind::key_words ? "_mero_key_words"
                                                                          : " ";
            argument += std::string(":") + row.value + ":" + action;
        }
        // The exclusion list stays outside the quotes, ahead of the names, and the spec itself is
        // single-quoted for the shell.
        argument_lines += "    " + excludes + names + sh_quoted(argument) + " \\\n";
    }
    // _mero_key_words is defined only when no function of that name exists yet, and compadd's
    // matcher lets lower and upper case match each other.
    return "#compdef mero\n" + std::string(MADE) +
           "\n"
           "# compadd quotes what it inserts, special characters included.\n"
           "(( $+functions[_mero_key_words] )) ||\n"
           "_mero_key_words()\n"
           "{\n"
           "    local -a words\n"
           "    words=(\n" + quoted_list(key_word_spellings(), sh_quoted) + "    )\n"
           "    compadd -M 'm:{a-zA-Z}={A-Za-z}' -a words\n"
           "}\n"
           "\n"
           "_arguments -s \\\n" + argument_lines + "    && return 0\n";
}

std::string fish_completion()
{
    // __mero_key_words prints one key word per line, and 'complete -c mero -f' turns off file
    // completion everywhere, which a file option turns back on with -F.
    std::string out = "# fish completion for mero\n" + std::string(MADE) +
                      "\n"
                      "function __mero_key_words\n"
                      "    printf '%s\\n' \\\n";
    for (const std::string& w : key_word_spellings()) out += "        " + fish_quoted(w) + " \\\n";
    out += "\nend\n"
           "\n"
           "complete -c mero -f\n";
    for (int i = 0; i < option_count; ++i) {
        const OptionRow& row = option_table[i];
        std::string name = row.name;
        std::string line = "complete -c mero";
        // fish takes "-e" as a short option, "--log" as a long one.
        line += name[1] == '-' ? " -l " + name.substr(2) : " -s " + name.substr(1);
        // alias + 1 skips the alias's leading dash, which -s does not take.
        if (row.alias) line += std::string(" -s ") + (row.alias + 1);
        // -r -F requires a value and offers files; -x requires a value without offering files, so
        // the -a list is all that is offered, and free text gets nothing.
        if (row.completes == ValueKind::file) line += " -r -F";
        if (row.completes == ValueKind::directory) line += " -x -a '(__fish_complete_directories)'";
        if (row.completes == ValueKind::key_words) line += " -x -a '(__mero_key_words)'";
        if (row.completes == ValueKind::free_text) line += " -x";
        out += line + " -d " + fish_quoted(summary(row)) + "\n";
    }
    return out;
}
