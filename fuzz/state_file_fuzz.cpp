// libFuzzer target: any bytes as state.log, then the bounds every other
// part of the calculator relies on, and the same state as the reader
// gives for what load_state_file reads of the file.  The loaded program
// then runs from R/S for a bounded number of steps: no press may nest
// more than a row's presses in it, and the bounds must still hold.
//
// An input that starts with 0xFF stands for its other bytes with their
// last line repeated until the file is a little over 1 MiB: a state text
// ending in a row, a title or a number that grows past the point where
// load_state_file stops reading, or in one line repeated, so the cut falls
// anywhere.  -max_len keeps every other input far below that size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/buttons.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/state_file.h"
#include "files/state_file_reader.h"
#include "tests/bounded_run.h"
#include "tests/fresh_state.h"

namespace {

// The most load_state_file reads of state.log.
const size_t MAX_FILE_BYTES = size_t{1} << 20;
const uint8_t GROW = 0xFF;
const size_t GROWN_PAST_LIMIT = 4096;

void die(const char* what)
{
    std::fprintf(stderr, "state_file_fuzz: %s\n", what);
    std::abort();
}

char private_dir[] = "/tmp/mero_state_fuzz_XXXXXX";

void remove_private_dir()
{
    std::string file = std::string(private_dir) + "/state.log";
    unlink(file.c_str());
    rmdir(private_dir);
}

// The file name is fixed relative to the working directory, so each run
// steps into a private directory and back out again; libFuzzer's own
// relative paths (corpus, artifacts) keep working.
int private_dir_fd()
{
    static int fd = -1;
    if (fd >= 0) return fd;
    if (!mkdtemp(private_dir)) die("cannot create a private directory");
    std::atexit(remove_private_dir);
    fd = open(private_dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) die("cannot open the private directory");
    return fd;
}

void write_state_log(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen("state.log", "wb");
    if (!f) die("cannot create state.log");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) die("cannot write state.log");
    if (std::fclose(f) != 0) die("cannot close state.log");
}

void require(bool ok, const char* what)
{
    if (!ok) die(what);
}

struct Bytes {
    const uint8_t* data;
    size_t size;
};

Bytes file_bytes(const uint8_t* data, size_t size)
{
    if (size < 2 || data[0] != GROW) return Bytes{data, size};
    const uint8_t* text = data + 1;
    size_t end = size - 1;
    // The last line is what follows the last LF, or, when the text ends
    // in LF, the whole line before it.
    size_t from = text[end - 1] == '\n' ? end - 1 : end;
    while (from > 0 && text[from - 1] != '\n') --from;
    size_t unit = end - from;
    size_t total = from + ((MAX_FILE_BYTES + GROWN_PAST_LIMIT - from) / unit + 1) * unit;

    // Whole copies, filled by doubling: a byte-wise loop here would cost
    // more than the load itself.
    static std::vector<uint8_t> grown;
    grown.resize(total);
    std::memcpy(grown.data(), text, end);
    for (size_t done = unit; from + done < total; done *= 2)
        std::memcpy(grown.data() + from + done, grown.data() + from, std::min(done, total - from - done));
    return Bytes{grown.data(), total};
}

// What the reader can change, compared bit for bit (NaN payloads too).
struct Loaded {
    double numbers[15];
    char title[PROGRAM_TITLE_SIZE];
    int16_t cur_row, last_row;
    char rows[PROGRAM_ROWS][3][3];
};

Loaded loaded()
{
    Loaded l;
    std::memset(&l, 0, sizeof l);
    const double stack[5] = {calc.x, calc.y, calc.z, calc.t, calc.last_x};
    std::copy(stack, stack + 5, l.numbers);
    std::copy(calc.reg, calc.reg + 10, l.numbers + 5);
    std::strncpy(l.title, calc.program_title, PROGRAM_TITLE_SIZE - 1);
    l.cur_row = calc.cur_row;
    l.last_row = calc.last_row;
    std::memcpy(l.rows, program_rows, sizeof l.rows);
    return l;
}

bool same(const Loaded& a, const Loaded& b)
{
    return std::memcmp(a.numbers, b.numbers, sizeof a.numbers) == 0 && std::strcmp(a.title, b.title) == 0 &&
           a.cur_row == b.cur_row && a.last_row == b.last_row && std::memcmp(a.rows, b.rows, sizeof a.rows) == 0;
}

void check_invariants()
{
    require(calc.cur_row >= 0 && calc.cur_row < PROGRAM_ROWS, "cur_row outside 0..99");
    require(calc.last_row >= 0 && calc.last_row < PROGRAM_ROWS, "last_row outside 0..99");
    require(std::memchr(calc.program_title, '\0', PROGRAM_TITLE_SIZE) != nullptr, "title not terminated");
    for (int row = 0; row < PROGRAM_ROWS; ++row)
        for (int field = 0; field < 3; ++field)
            require(std::memchr(program_rows[row][field], '\0', 3) != nullptr, "field longer than 2 characters");
    require(std::strcmp(program_rows[0][0], "  ") == 0 && std::strcmp(program_rows[0][1], "  ") == 0 &&
                std::strcmp(program_rows[0][2], "  ") == 0,
            "row 0 not blank");
}

// Every row of the memory twice over, loops and jumps included.
constexpr int RUN_STEPS = 2 * PROGRAM_ROWS;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || fchdir(private_dir_fd()) != 0) die("cannot enter the private directory");

    Bytes file = file_bytes(data, size);
    reset_all_state();
    write_state_log(file.data, file.size);
    load_state_file(&machine);
    check_invariants();
    const Loaded from_file = loaded();

    reset_all_state();
    Fault unclean;
    read_state_text(reinterpret_cast<const char*>(file.data), std::min(file.size, MAX_FILE_BYTES), &machine, &unclean);
    require(same(loaded(), from_file), "load_state_file differs from reading the file's first MiB");

    BoundedRun run = run_bounded(BUTTON_RUN_STOP, SHIFT_CLEAR, RUN_STEPS);
    require(!run.too_deep, "a press of the run held more than a row's presses");
    check_invariants();

    if (fchdir(home) != 0) die("cannot return to the working directory");
    close(home);
    return 0;
}
