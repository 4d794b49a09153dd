#include "app/notices.h"

#include <deque>

#include "files/data_log.h"
#include "platform/surface.h"
#include "screen/display.h"

namespace {

const char SEPARATOR[] = " | ";

std::deque<std::string> waiting;  // the first `shown` of them are on the row
size_t shown = 0;
std::string on_row;  // what the row shows of them

// As many as fit on the row stand together; the others follow, one key
// after another, so that none is cut short.
void show_front()
{
    std::string text = waiting.front();
    shown = 1;
    while (shown < waiting.size() && text.size() + (sizeof SEPARATOR - 1) + waiting[shown].size() <= FACE_COLS)
        text += SEPARATOR + waiting[shown++];
    on_row = text;
    draw_notice_line(on_row.c_str());
}

}  // namespace

void show_notices(const std::vector<std::string>& notices)
{
    for (const std::string& n : notices) show_notice(n);
}

void show_notice(const std::string& notice)
{
    if (notice.empty()) return;
    waiting.push_back(notice);
    show_front();
}

void clear_notice()
{
    if (shown == 0) return;
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<long>(shown));
    shown = 0;
    on_row.clear();
    if (waiting.empty())
        clear_notice_line();
    else
        show_front();
}

void redraw_notices()
{
    if (!waiting.empty()) show_front();
}

void flush_log()
{
    flush_data_log();
    if (Fault stop; data_log_stopped(&stop)) show_notice(stop.message);
}

const char* notice_on_row() { return on_row.c_str(); }

void reset_notices()
{
    waiting.clear();
    shown = 0;
    on_row.clear();
}
