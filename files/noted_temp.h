// The temporary file of a replacement in the making (the space reserved
// for state.log, or the save's own file), noted where a signal handler can
// find it: a script that a signal ends removes it and leaves nothing behind.
// One at a time, as the state file's session makes them.
#pragma once

// file_system.mkstemp, with the name noted before any signal can come in
// between.
int make_noted_temp(char* path_template);
// The file at path was renamed into place or removed: nothing to remove.
void forget_noted_temp(const char* path);
// Removes the noted file, if any.  Async-signal-safe, for a handler that
// then ends the process.
void remove_noted_temp();
