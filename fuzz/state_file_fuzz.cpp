// libFuzzer target: any bytes as state.log, then the bounds every other
// part of the calculator relies on.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/calc_state.h"
#include "engine/program_memory.h"
#include "files/state_file.h"
#include "tests/fresh_state.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (home < 0 || fchdir(private_dir_fd()) != 0) die("cannot enter the private directory");

    reset_all_state();
    write_state_log(data, size);
    load_state_file();
    check_invariants();

    if (fchdir(home) != 0) die("cannot return to the working directory");
    close(home);
    return 0;
}
