// Notices: what the user should know of the files (state not saved, the
// log stopped...).  They stand on the bottom row without waiting for a
// key; the next key or click clears them and then acts as usual.
#pragma once
#include <string>
#include <vector>

void show_notices(const std::vector<std::string>& notices);
void show_notice(const std::string& notice);
// Clears the row if a notice stands on it.
void clear_notice();
// Hands the buffered log lines to the file; a log that stopped says so.
void flush_log();
// Forgets a shown notice (tests).
void reset_notices();
