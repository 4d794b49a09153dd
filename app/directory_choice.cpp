/*
 * Finds the calculator directory from --dir or else MERO_DIR, then enters it before anything runs.
 * script_writes tells enter_calculator_directory whether this run will write there. The
 * --load-program file name is made absolute against the current directory before the directory is
 * entered. A failure is reported through say and ends the start with an exit status, and a missing
 * directory runs with no_state set.
 */
#include "app/directory_choice.h"

#include <climits>
#include <cstdlib>

#include "app/session.h"
#include "files/calculator_directory.h"
#include "files/file_system.h"

namespace {

bool script_writes(const ScriptOptions& s)
{
    switch (s.command) {
    // -e writes only when --save or --log asks for it, --list never writes, and --load-program
    // always writes.
    case ScriptCommand::keys: return s.save || s.log;
    case ScriptCommand::list: return false;
    case ScriptCommand::load_program: return true;
    case ScriptCommand::none: break;
    }
    return true;  // the face and the line mode save at the end
}

// False when the current directory cannot be named.
bool make_absolute(std::string* name)
{
    // A '-', an empty name and an absolute path are kept as they are; otherwise, for example,
    // prog.txt in /work becomes /work/prog.txt.
    if (*name == "-" || name->empty() || (*name)[0] == '/') return true;
    char here[PATH_MAX];
    if (!file_system.getcwd(here, sizeof here)) return false;
    *name = std::string(here) + "/" + *name;
    return true;
}

}  // namespace

std::string chosen_directory(const std::string& option, const char* variable)
{
    if (!option.empty()) return option;
    return variable ? variable : "";
}

Ending enter_chosen_directory(Options* options)
{
    std::string dir = chosen_directory(options->dir, std::getenv("MERO_DIR"));
    if (dir.empty()) return std::nullopt;
    ScriptOptions& s = options->script;
    // Without a script command this counts as failed; with one it counts as refused.
    ExitStatus refused = s.command == ScriptCommand::none ? ExitStatus::failed : ExitStatus::refused;
    if (!make_absolute(&s.program_file)) {
        say("cannot name the current directory for " + s.program_file);
        return refused;
    }
    DirectoryEntry entry;
    Fault fault;
    if (!enter_calculator_directory(dir, script_writes(s), &entry, &fault)) {
        say(fault.message);
        return refused;
    }
    // A missing directory gives the run no_state, just as --no-state would.
    if (entry == DirectoryEntry::missing) s.no_state = true;
    return std::nullopt;
}
