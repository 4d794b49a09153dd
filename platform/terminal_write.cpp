#include "platform/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal.h"
#include "platform/terminal_clock.h"

namespace terminal {

namespace {

// How long giving the terminal back and the lines after it may wait on a
// terminal that takes nothing.
constexpr uint64_t GIVE_UP_MS = 1000;

// Once a write has run out of time the terminal is not being read: the
// writes after it try once and do not wait again.
bool terminal_stalled = false;

// Sleeps until fd takes bytes again; false when the deadline came first or
// the terminal is gone.
bool wait_writable(int fd, uint64_t deadline_ms)
{
    uint64_t now = monotonic_ms();
    if (now >= deadline_ms) return false;
    pollfd out{fd, POLLOUT, 0};
    int ready = poll(&out, 1, static_cast<int>(deadline_ms - now));
    if (ready < 0) return errno == EINTR;
    return ready > 0 && (out.revents & POLLOUT) && !(out.revents & (POLLHUP | POLLERR | POLLNVAL));
}

}  // namespace

bool write_before(int fd, std::string_view bytes, uint64_t deadline_ms)
{
    int flags = fcntl(fd, F_GETFL);
    bool was_blocking = flags >= 0 && !(flags & O_NONBLOCK);
    if (was_blocking) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote > 0) {
            bytes.remove_prefix(static_cast<size_t>(wrote));
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN && wait_writable(fd, deadline_ms)) continue;
        break;
    }
    if (was_blocking) fcntl(fd, F_SETFL, flags);
    return bytes.empty();
}

}  // namespace terminal

bool write_without_blocking(int fd, std::string_view text)
{
    uint64_t now = terminal::monotonic_ms();
    uint64_t deadline = terminal::terminal_stalled ? now : now + terminal::GIVE_UP_MS;
    bool wrote_all = terminal::write_before(fd, text, deadline);
    if (!wrote_all) terminal::terminal_stalled = true;
    return wrote_all;
}
