// A pseudo-terminal for tests of what reaches a terminal: the program
// writes to slave, the test reads master.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

struct Pty {
    int master = -1;
    int slave = -1;
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const char* name = ptsname(master);
        if (name) slave = open(name, O_RDWR | O_NOCTTY);
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty()
    {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    // What reached the other side; the kernel may hand it over a moment
    // later, so a test that expects bytes waits up to wait_ms for the first.
    std::string written(int wait_ms = 0) const
    {
        pollfd ready{master, POLLIN, 0};
        if (wait_ms > 0) poll(&ready, 1, wait_ms);
        std::string out;
        char buffer[256];
        ssize_t got;
        while ((got = read(master, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
        return out;
    }
};
