// The session around state.log: what was found at start, what is kept
// before anything is replaced, and the save at the end.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/program_memory.h"
#include "files/atomic_file.h"
#include "files/calculator_directory.h"
#include "files/directory_lock.h"
#include "files/file_system.h"
#include "files/named_file.h"
#include "files/set_aside.h"
#include "files/state_file.h"
#include "files/state_file_internal.h"
#include "text/quoted_text.h"

namespace {

// Room for the longest text the writer can produce (123 lines of at most
// about 80 bytes), reserved at start so that a full disk cannot stop the save.
const size_t RESERVED_BYTES = 16384;

// Which file a name stood for: a change of any of these is someone else's doing.
struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};
};

Identity identity_of(bool exists, const struct stat& st)
{
    if (!exists) return Identity{};
    return Identity{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool same_file(const Identity& a, const Identity& b)
{
    if (a.exists != b.exists) return false;
    return !a.exists || (a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec &&
                         a.mtime.tv_nsec == b.mtime.tv_nsec);
}

// What this session knows of state.log: whether it may be replaced, the
// file the session left there, and the space reserved for the save.
struct Session {
    bool started = false;
    bool can_save = true;
    Fault cannot_save;        // why not, when can_save is false
    Identity left;            // state.log as loaded, set aside or last saved
    Replacement reserved;
} session;

std::string name_problem(const Fault& fault) { return std::string(STATE_FILE) + " " + fault.message; }

bool read_only(const NamedFile& file)
{
    // Root may write anything; a file nobody may write is still meant to stay.
    return file.exists && (file_system.can_write(file.path.c_str()) != 0 || (file.st.st_mode & 0222) == 0);
}

// False, and *fault says so, when the file's directory was removed.
bool directory_there(const NamedFile& file, Fault* fault)
{
    std::string directory = directory_of(file.path);
    if (!directory_removed(directory)) return true;
    if (directory == ".") {
        // Entered for --dir, the working directory is the one the user chose.
        const std::string& chosen = calculator_directory_name();
        if (chosen.empty()) {
            *fault = Fault{0, "the working directory was removed"};
            return false;
        }
        directory = chosen;
    }
    *fault = Fault{0, "the directory " + quoted_name(directory) + " was removed"};
    return false;
}

// why: for the end of the session; notice: for its start ("" for none).
StateFileStart cannot_save(StateFileStart out, const std::string& why, const std::string& notice)
{
    session.can_save = out.can_save = false;
    session.cannot_save = out.cannot_save = Fault{0, why};
    if (!notice.empty()) out.notices.push_back(notice);
    return out;
}

StateFileStart cannot_save(StateFileStart out, const std::string& why)
{
    return cannot_save(out, why, why + ": state not saved");
}

// A damaged file goes out of the way before the session may replace it.
StateFileStart set_damaged_aside(StateFileStart out, NamedFile* file, const std::string& fault)
{
    std::string kept;
    if (Fault not_kept; !set_aside(file->path, ".bad", &kept, &not_kept)) {
        // Two notices: one would not fit on the bottom row.
        std::string why = quoted_name(file->path) + " " + not_kept.message;
        out.notices.push_back(fault);
        return cannot_save(out, fault + "; " + why, why + ": state not saved");
    }
    out.notices.push_back(fault + "; kept as " + quoted_name(kept));
    file->exists = false;
    return out;
}

// Someone else's state.log since the start is kept beside the new one.
bool keep_their_change(const NamedFile& file, std::string* kept, Fault* fault)
{
    if (same_file(identity_of(file.exists, file.st), session.left)) return true;
    if (!file.exists) {
        *kept = std::string(STATE_FILE) + " was removed while mero ran; it is saved anew";
        return true;
    }
    std::string name;
    if (Fault not_kept; !set_aside(file.path, ".conflict", &name, &not_kept)) {
        *fault = Fault{0, std::string(STATE_FILE) + " was changed while mero ran and " + not_kept.message};
        return false;
    }
    *kept = std::string(STATE_FILE) + " was changed while mero ran; that file is kept as " + quoted_name(name);
    return true;
}

void remember_saved(const NamedFile& file)
{
    struct stat st {};
    session.left = identity_of(file_system.lstat(file.path.c_str(), &st) == 0, st);
}

}  // namespace

StateFileStart start_state_file(Machine* into, DamagedState damaged)
{
    StateFileStart out;
    drop_replacement(&session.reserved);
    session = Session{};
    session.started = true;

    NamedFile file;
    Fault unusable;
    bool usable = resolve_name(STATE_FILE, NameUse::write, &file, &unusable);
    // A link whose file is yet to come was put there by someone who knows the calculator.
    out.found = !usable || file.exists || file.path != STATE_FILE;
    StateLoad load = damaged == DamagedState::not_read ? StateLoad{}
                     : usable                          ? load_named(file, into)
                                                       : load_unusable(unusable, into);
    if (!usable) return cannot_save(out, name_problem(unusable));
    std::string fault = load.fault.message;
    // Asked to change nothing: not even the leftovers go.
    if (!fault.empty() && damaged == DamagedState::refuse) return cannot_save(out, fault + "; it is left as it is", "");
    if (Fault gone; !directory_there(file, &gone)) return cannot_save(out, gone.message);
    if (read_only(file)) {
        if (!fault.empty()) out.notices.push_back(fault);
        return cannot_save(out, std::string(STATE_FILE) + " is read-only");
    }
    if (!fault.empty()) {
        out = set_damaged_aside(out, &file, fault);
        if (!out.can_save) return out;
    }
    session.left = identity_of(file.exists, file.st);
    // What another calculator keeps beside a file both reach through links
    // is not a leftover: only the holder of that directory's lock may clean it.
    if (lock_directory(directory_of(file.path)) == DirectoryLock::taken) remove_leftover_temps(file);
    if (Fault unreserved; !reserve_replacement(file, STATE_FILE, RESERVED_BYTES, &session.reserved, &unreserved))
        out.notices.push_back(unreserved.message);
    return out;
}

void forget_state_file_session()
{
    drop_replacement(&session.reserved);
    session = Session{};
}

bool save_state_file(const Machine& m, const char* date_line, Fault* fault, std::string* kept, std::string* changed)
{
    if (fault) *fault = Fault{};
    if (kept) kept->clear();
    if (changed) changed->clear();
    auto refuse = [&](const Fault& why) {
        if (fault) *fault = why;
        drop_replacement(&session.reserved);
        return false;
    };
    if (!session.can_save) return refuse(session.cannot_save);
    NamedFile file;
    if (Fault unusable; !resolve_name(STATE_FILE, NameUse::write, &file, &unusable))
        return refuse(Fault{0, name_problem(unusable)});
    if (Fault gone; !directory_there(file, &gone)) return refuse(gone);
    if (read_only(file)) return refuse(Fault{0, std::string(STATE_FILE) + " is read-only"});
    std::string directory = directory_of(file.path);
    if (session.started) {
        // The name may lead elsewhere by now; that directory must be ours too.
        std::string where = quoted_name(directory) + ", where " + STATE_FILE + " leads";
        if (Fault why; !lock_suffices(lock_directory(directory), where, &why)) return refuse(why);
        std::string ignored;
        if (Fault why; !keep_their_change(file, kept ? kept : &ignored, &why)) return refuse(why);
    }
    // The reservation was made beside the file the name stood for at start.
    if (session.reserved.fd >= 0 && directory_of(session.reserved.temp) != directory)
        drop_replacement(&session.reserved);

    std::string notice;
    std::string bytes = state_file_bytes(m, date_line, &notice);
    if (!replace_file_atomically(file, bytes.data(), bytes.size(), &session.reserved, fault)) return false;
    if (changed) *changed = notice;
    remember_saved(file);
    return true;
}
