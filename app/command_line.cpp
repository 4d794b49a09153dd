#include "app/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/option_number.h"
#include "app/option_table.h"
#include "app/usage_text.h"
#include "engine/version.h"
#include "files/fault.h"
#include "text/quoted_text.h"

namespace {

Ending refuse(const std::string& what, const char* argument, const std::string& hint = "")
{
    std::fprintf(stderr, "mero: %s '%s'%s\n", what.c_str(), quoted_text(argument).c_str(), hint.c_str());
    std::fputs(usage_lines().c_str(), stderr);
    return ExitStatus::refused;
}

// A number by the options' one rule, into *out.
Ending read_number(const OptionRow& row, const char* value, const NumberRule& rule, uint64_t* out)
{
    Fault fault;
    if (!read_option_number(value, rule, out, &fault))
        return refuse(std::string(row.name) + ": " + fault.message, value);
    return std::nullopt;
}

// One argument read against the table.
struct Match {
    const OptionRow* row = nullptr;  // nullptr: no option is spelt so
    const char* value = nullptr;     // nullptr with a row that takes one: missing
    int taken = 1;                   // arguments used, the value's included
};

Match match_option(int argc, char** argv, int i)
{
    const char* arg = argv[i];
    for (int r = 0; r < option_count; ++r) {
        const OptionRow& row = option_table[r];
        bool spelt = std::strcmp(arg, row.name) == 0 || (row.alias && std::strcmp(arg, row.alias) == 0);
        if (spelt && !takes_value(row)) return Match{&row, nullptr, 1};
        if (spelt) return i + 1 < argc ? Match{&row, argv[i + 1], 2} : Match{&row, nullptr, 1};
        // Only a long name also takes its value after "=".
        size_t n = std::strlen(row.name);
        if (takes_value(row) && row.name[1] == '-' && std::strncmp(arg, row.name, n) == 0 && arg[n] == '=')
            return Match{&row, arg + n + 1, 1};
    }
    return Match{};
}

// The commands of the table: "-e, --list and --load-program" with "and",
// or with "or".
std::string command_names(const char* last_joint)
{
    std::vector<const char*> names;
    for (int i = 0; i < option_count; ++i)
        if (option_table[i].use == OptionUse::command) names.push_back(option_table[i].name);
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += std::string(i == 0 ? "" : i + 1 < names.size() ? ", " : last_joint) + names[i];
    return out;
}

Ending choose_command(ScriptOptions* s, ScriptCommand command, const char* argument)
{
    if (s->command != ScriptCommand::none)
        return refuse("only one of " + command_names(" and ") + ", not also", argument);
    s->command = command;
    return std::nullopt;
}

// What an option does to *options: nothing to go on, else the exit status.
Ending apply(const OptionRow& row, const char* value, const char* arg, Options* options)
{
    ScriptOptions& s = options->script;
    switch (row.id) {
    case OptionId::help: std::fputs(help_text().c_str(), stdout); return ExitStatus::done;
    case OptionId::version: std::fputs(MERO_VERSION_LINE, stdout); return ExitStatus::done;
    case OptionId::dir:
        options->dir = value;
        return *value ? std::nullopt : refuse("not a directory name", value);
    case OptionId::log_limit: return read_number(row, value, size_rule, &options->log_limit);
    case OptionId::colour_on: options->colour = ColourChoice::on; return std::nullopt;
    case OptionId::colour_off: options->colour = ColourChoice::off; return std::nullopt;
    case OptionId::key_map: options->show_key_map = true; return std::nullopt;
    case OptionId::line: options->line = true; return std::nullopt;
    case OptionId::screen_reader: options->screen_reader = true; return std::nullopt;
    case OptionId::keys: s.keys = value; return choose_command(&s, ScriptCommand::keys, arg);
    case OptionId::timeout:
        s.timeout_given = true;
        return read_number(row, value, seconds_rule, &s.timeout_ms);
    case OptionId::no_state: s.no_state = true; return std::nullopt;
    case OptionId::save: s.save = true; return std::nullopt;
    case OptionId::log: s.log = true; return std::nullopt;
    case OptionId::list: return choose_command(&s, ScriptCommand::list, arg);
    case OptionId::load_program: s.program_file = value; return choose_command(&s, ScriptCommand::load_program, arg);
    }
    return std::nullopt;
}

// Nothing when every option given belongs with the command chosen, else
// the exit status after naming the first that does not.
Ending check_uses(const std::vector<const OptionRow*>& given, ScriptCommand command)
{
    for (const OptionRow* option : given) {
        const OptionRow& row = *option;
        if (row.use == OptionUse::keys && command != ScriptCommand::keys) return refuse("only with -e:", row.name);
        if (row.use == OptionUse::face && command != ScriptCommand::none)
            return refuse("not with " + command_names(" or ") + ":", row.name);
    }
    return std::nullopt;
}

// "-5" may be keys; "-x" and "--x" are spelt as options.
bool spelt_as_option(const char* arg)
{
    return arg[0] == '-' && (arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1])));
}

// Keys of -e cut into several arguments ("mero -e 3 ENTER 4 +"): the hint
// that they are one, with the command meant; "" where the argument at
// unknown is no such piece.  keys is where -e's value stands, 0 for none.
std::string keys_hint(int argc, char** argv, int keys, int unknown)
{
    if (keys == 0 || std::strcmp(argv[keys], "-") == 0) return "";
    for (int k = keys + 1; k <= unknown; ++k)
        if (spelt_as_option(argv[k])) return "";
    std::string meant = argv[keys];
    for (int k = keys + 1; k < argc && !spelt_as_option(argv[k]); ++k) meant.append(" ").append(argv[k]);
    if (meant.find('\'') != std::string::npos) return " (the keys of -e are one argument: quote them)";
    return " (the keys of -e are one argument: mero -e '" + quoted_text(meant) + "')";
}

}  // namespace

Ending handle_command_line(int argc, char** argv, Options* options)
{
    std::vector<const OptionRow*> given;
    int keys = 0;  // where -e's value stands
    int i = 1;
    while (i < argc) {
        Match m = match_option(argc, argv, i);
        // --help and --version answer alone; beside anything they are unknown.
        if (!m.row || (m.row->use == OptionUse::alone && argc != 2))
            return refuse("unknown argument", argv[i], keys_hint(argc, argv, keys, i));
        if (m.row->id == OptionId::keys && m.taken == 2) keys = i + 1;
        if (takes_value(*m.row) && !m.value) return refuse(std::string("missing ") + m.row->value + " after", argv[i]);
        if (Ending status = apply(*m.row, m.value, argv[i], options)) return status;
        given.push_back(m.row);
        i += m.taken;
    }
    return check_uses(given, options->script.command);
}
