#include <unistd.h>

#include <cerrno>

#include "app/line_input.h"
#include "app/line_signals.h"

namespace {

// What the lines read without an editor have left over.
struct PlainInput {
    std::string pending;       // what was read beyond the last line given
    bool input_ended = false;  // read() said end of input once: it is not asked again
};
PlainInput plain_input;

// Reads more into pending; false at the end of input or an interruption.
bool read_more(int fd, LineRead* why)
{
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            plain_input.pending.append(buffer, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) {
            if (!line_interrupt_seen()) continue;
            *why = LineRead::interrupted;
            return false;
        }
        plain_input.input_ended = true;
        *why = LineRead::end;
        return false;
    }
}

}  // namespace

bool plain_lines_waiting() { return !plain_input.pending.empty(); }

LineRead read_plain_line(int fd, std::string* line)
{
    std::string& pending = plain_input.pending;
    bool too_long = false;
    for (;;) {
        size_t end = pending.find('\n');
        if (end != std::string::npos) {
            too_long = too_long || end > MAX_LINE_BYTES;
            *line = too_long ? "" : pending.substr(0, end);
            pending.erase(0, end + 1);
            return too_long ? LineRead::too_long : LineRead::line;
        }
        // A line already too long is not kept while its end is looked for.
        if (pending.size() > MAX_LINE_BYTES) {
            too_long = true;
            pending.clear();
        }
        LineRead why = LineRead::end;
        if (plain_input.input_ended || !read_more(fd, &why)) {
            if (why == LineRead::end && (!pending.empty() || too_long)) {
                *line = too_long ? "" : pending;
                pending.clear();
                return too_long ? LineRead::too_long : LineRead::line;
            }
            return why;
        }
    }
}
