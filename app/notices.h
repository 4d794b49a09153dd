// Notices: what the user should know of the files (state not saved, the
// log stopped...).  They stand on the bottom row without waiting for a
// key; the next key or click clears them and then acts as usual.
#pragma once
#include <deque>
#include <string>
#include <vector>

void show_notices(const std::vector<std::string>& notices);
void show_notice(const std::string& notice);
// Takes away what the row shows; the next waiting notice takes its place.
void clear_notice();
// Draws the waiting notices again, after something drew over their row.
void redraw_notices();
// What the row shows of them; empty while it shows none.
const char* notice_on_row();
// Hands the buffered log lines to the file; a log that stopped says so.
void flush_log();

// The notices not yet taken away.  A test starts from a fresh row:
// notice_row = NoticeRow{}.
struct NoticeRow {
    std::deque<std::string> waiting;  // the first `shown` of them are on the row
    size_t shown = 0;
    std::string on_row;  // what the row shows of them
};
extern NoticeRow notice_row;
