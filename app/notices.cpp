#include "app/notices.h"

#include "files/data_log.h"
#include "screen/display.h"

namespace {

std::string shown;

}  // namespace

void show_notices(const std::vector<std::string>& notices)
{
    std::string text;
    for (const std::string& n : notices) text += (text.empty() ? "" : " | ") + n;
    if (!text.empty()) show_notice(text);
}

void show_notice(const std::string& notice)
{
    shown = shown.empty() ? notice : shown + " | " + notice;
    draw_notice_line(shown.c_str());
}

void clear_notice()
{
    if (shown.empty()) return;
    shown.clear();
    clear_notice_line();
}

void flush_log()
{
    flush_data_log();
    std::string stopped = take_data_log_notice();
    if (!stopped.empty()) show_notice(stopped);
}

void reset_notices() { shown.clear(); }
