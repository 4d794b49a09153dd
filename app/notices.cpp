/*
 * Keeps the notices in a queue on notice_row and shows the first of them on the bottom row.
 * clear_notice drops exactly those shown and lets show_front draw the next batch, so each notice
 * stays until a clear passes over it.
 */
#include "app/notices.h"

#include "files/data_log.h"
#include "platform/surface.h"
#include "screen/display.h"

NoticeRow notice_row;

namespace {

const char SEPARATOR[] = " | ";

// As many as fit on the row stand together; the others follow, one key
// after another, so that none is cut short.
void show_front()
{
    NoticeRow& row = notice_row;
    std::string text = row.waiting.front();
    row.shown = 1;
    // A notice joins the text only while it and the separator still fit in FACE_COLS; the first
    // always starts the text, whatever its length.
    auto fits = [&](const std::string& next) { return text.size() + (sizeof SEPARATOR - 1) + next.size() <= FACE_COLS; };
    while (row.shown < row.waiting.size() && fits(row.waiting[row.shown]))
        text += SEPARATOR + row.waiting[row.shown++];
    row.on_row = text;
    draw_notice_line(row.on_row.c_str());
}

}  // namespace

void show_notices(const std::vector<std::string>& notices)
{
    for (const std::string& n : notices) show_notice(n);
}

void show_notice(const std::string& notice)
{
    // An empty notice is dropped, so it never takes a turn on the row.
    if (notice.empty()) return;
    notice_row.waiting.push_back(notice);
    show_front();
}

void clear_notice()
{
    NoticeRow& row = notice_row;
    if (row.shown == 0) return;
    row.waiting.erase(row.waiting.begin(), row.waiting.begin() + static_cast<long>(row.shown));
    row.shown = 0;
    row.on_row.clear();
    if (row.waiting.empty())
        clear_notice_line();
    else
        show_front();
}

void redraw_notices()
{
    if (!notice_row.waiting.empty()) show_front();
}

void flush_log()
{
    flush_data_log();
    if (Fault stop; data_log_stopped(&stop)) show_notice(stop.message);
}

const char* notice_on_row() { return notice_row.on_row.c_str(); }
