#include "app/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/usage_text.h"
#include "engine/version.h"
#include "text/quoted_text.h"

bool parse_size(const char* text, uint64_t* out)
{
    constexpr uint64_t MAX_SIZE = uint64_t{1} << 62;
    uint64_t value = 0;
    const char* p = text;
    if (*p < '0' || *p > '9') return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > MAX_SIZE) return false;
    }
    int shift = 0;
    switch (*p) {
    case '\0': break;
    case 'K': case 'k': shift = 10; ++p; break;
    case 'M': case 'm': shift = 20; ++p; break;
    case 'G': case 'g': shift = 30; ++p; break;
    default: return false;
    }
    if (*p != '\0' || value > (MAX_SIZE >> shift)) return false;
    *out = value << shift;
    return true;
}

namespace {

int refuse(const std::string& what, const char* argument)
{
    std::fprintf(stderr, "mero: %s '%s'\n", what.c_str(), quoted_text(argument).c_str());
    std::fputs(usage_lines().c_str(), stderr);
    return 2;
}

// SECONDS: a decimal number above 0, at most a day.
bool parse_seconds(const char* text, uint64_t* ms)
{
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(seconds > 0) || seconds > 86400) return false;
    *ms = static_cast<uint64_t>(std::ceil(seconds * 1000));
    return true;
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

int choose_command(ScriptOptions* s, ScriptCommand command, const char* argument)
{
    if (s->command != ScriptCommand::none)
        return refuse("only one of " + command_names(" and ") + ", not also", argument);
    s->command = command;
    return -1;
}

// What an option does to *options: -1 to go on, else the exit status.
int apply(const OptionRow& row, const char* value, const char* arg, Options* options)
{
    ScriptOptions& s = options->script;
    switch (row.id) {
    case OptionId::help: std::fputs(help_text().c_str(), stdout); return 0;
    case OptionId::version: std::fputs(MERO_VERSION_LINE, stdout); return 0;
    case OptionId::dir:
        options->dir = value;
        return *value ? -1 : refuse("not a directory name", value);
    case OptionId::log_limit: return parse_size(value, &options->log_limit) ? -1 : refuse("not a size", value);
    case OptionId::colour_on: options->colour = ColourChoice::on; return -1;
    case OptionId::colour_off: options->colour = ColourChoice::off; return -1;
    case OptionId::key_map: options->show_key_map = true; return -1;
    case OptionId::line: options->line = true; return -1;
    case OptionId::screen_reader: options->screen_reader = true; return -1;
    case OptionId::keys: s.keys = value; return choose_command(&s, ScriptCommand::keys, arg);
    case OptionId::timeout:
        if (!parse_seconds(value, &s.timeout_ms)) return refuse("not a number of seconds", value);
        s.timeout_given = true;
        return -1;
    case OptionId::no_state: s.no_state = true; return -1;
    case OptionId::save: s.save = true; return -1;
    case OptionId::log: s.log = true; return -1;
    case OptionId::list: return choose_command(&s, ScriptCommand::list, arg);
    case OptionId::load_program: s.program_file = value; return choose_command(&s, ScriptCommand::load_program, arg);
    }
    return -1;
}

// -1 when every option given belongs with the command chosen, else the
// exit status after naming the first that does not.
int check_uses(const std::vector<const OptionRow*>& given, ScriptCommand command)
{
    for (const OptionRow* option : given) {
        const OptionRow& row = *option;
        if (row.use == OptionUse::keys && command != ScriptCommand::keys) return refuse("only with -e:", row.name);
        if (row.use == OptionUse::face && command != ScriptCommand::none)
            return refuse("not with " + command_names(" or ") + ":", row.name);
    }
    return -1;
}

}  // namespace

int handle_command_line(int argc, char** argv, Options* options)
{
    std::vector<const OptionRow*> given;
    int i = 1;
    while (i < argc) {
        Match m = match_option(argc, argv, i);
        // --help and --version answer alone; beside anything they are unknown.
        if (!m.row || (m.row->use == OptionUse::alone && argc != 2)) return refuse("unknown argument", argv[i]);
        if (takes_value(*m.row) && !m.value) return refuse(std::string("missing ") + m.row->value + " after", argv[i]);
        int status = apply(*m.row, m.value, argv[i], options);
        if (status >= 0) return status;
        given.push_back(m.row);
        i += m.taken;
    }
    return check_uses(given, options->script.command);
}
