// The floor of the data log: the press lines of a data.log written again
// with the project's own formatter, every number formatted afresh, into one
// buffer that then goes to a file in one write.  Only that is timed; the
// lines are read and split before.  The result is checked against the
// lines it came from, so the floor writes the very bytes the log wrote.
//
// Usage: log_floor_bench <data.log> <output file>
// Prints the CPU seconds of the formatting and the write, and the lines.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/number_format.h"

namespace {

constexpr int PRECISION = 10;  // the data log's
constexpr int COLUMNS = 5;     // X, Y, Z, T, LastX
const char HEADER_END[] = "LastX:\r\n";
const char END_TEXT[] = "END LOG FILE";

struct PressLine {
    int keycode;
    std::string name;
    double numbers[COLUMNS];
};

std::string read_whole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The press lines between the header and the closing text.
std::string press_lines_of(const std::string& log)
{
    size_t from = log.find(HEADER_END);
    size_t to = log.rfind(END_TEXT);
    if (from == std::string::npos || to == std::string::npos) {
        std::fprintf(stderr, "log_floor_bench: not a data log\n");
        std::exit(1);
    }
    from += sizeof HEADER_END - 1;
    return log.substr(from, to - from);
}

std::vector<PressLine> split(const std::string& lines)
{
    std::vector<PressLine> out;
    const char* p = lines.data();
    const char* end = p + lines.size();
    while (p < end) {
        PressLine line{};
        p = std::from_chars(p, end, line.keycode).ptr + 1;
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
        line.name.assign(p, tab);
        p = tab + 1;
        for (double& v : line.numbers) {
            char* after;
            v = std::strtod(p, &after);
            p = after + 1;  // the tab, or the CR
        }
        p += 1;  // the LF
        out.push_back(std::move(line));
    }
    return out;
}

double cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t format_lines(const std::vector<PressLine>& lines, char* out)
{
    char* p = out;
    for (const PressLine& line : lines) {
        p = std::to_chars(p, p + 8, line.keycode).ptr;
        *p++ = '\t';
        std::memcpy(p, line.name.data(), line.name.size());
        p += line.name.size();
        for (double v : line.numbers) {
            *p++ = '\t';
            p += format_e(p, v, PRECISION, PositiveSign::blank);
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: log_floor_bench <data.log> <output file>\n");
        return 2;
    }
    std::string want = press_lines_of(read_whole(argv[1]));
    std::vector<PressLine> lines = split(want);
    // Touched before the clock starts: the log's own buffer is reused too.
    std::string buffer(want.size() + E_TEXT_SIZE * COLUMNS, '\0');
    int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(argv[2]);
        return 1;
    }

    double started = cpu_seconds();
    size_t n = format_lines(lines, buffer.data());
    for (size_t done = 0; done < n;) {
        ssize_t w = write(fd, buffer.data() + done, n - done);
        if (w < 0) {
            std::perror(argv[2]);
            return 1;
        }
        done += static_cast<size_t>(w);
    }
    double used = cpu_seconds() - started;
    close(fd);

    if (n != want.size() || std::memcmp(buffer.data(), want.data(), n) != 0) {
        std::fprintf(stderr, "log_floor_bench: the lines differ from the log's\n");
        return 1;
    }
    std::printf("%.6f %zu\n", used, lines.size());
    return 0;
}
