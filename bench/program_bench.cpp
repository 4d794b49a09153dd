// How fast a stored program runs, against the cost of merely writing the
// data-log lines it produces.  Every executed row dispatches one button,
// refreshes the display and writes one log line to a real file, so the
// formatting of that line is the floor the run is measured against.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/input_loop.h"
#include "app/views.h"
#include "engine/execution.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "files/data_log.h"
#include "screen/face.h"
#include "tests/fresh_state.h"

namespace {

std::string scratch_dir;

// data.log is always written to the current directory.
void enter_scratch_dir()
{
    if (!scratch_dir.empty()) return;
    char name[] = "/tmp/mero-bench-XXXXXX";
    if (!mkdtemp(name)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    scratch_dir = name;
    if (chdir(name) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
}

// Rows 1 to 3: 1, +, GTO 01, a counter that never stops.
void load_counting_loop()
{
    clear_program_of(machine);
    const char* rows[][3] = {{"  ", "  ", "1"}, {"  ", "  ", "40"}, {"  ", "22", "1"}};
    for (int row = 1; row <= 3; ++row)
        for (int field = 0; field < 3; ++field) set_program_field(machine.program, row, field, rows[row - 1][field]);
    calc.last_row = 3;
}

// A running calculator with its data log open, as after start-up and R/S.
void start_counting_run()
{
    static bool log_opened = false;
    enter_scratch_dir();
    reset_all_state();
    draw_face();
    load_counting_loop();
    if (!log_opened) {
        Fault log_fault;
        open_data_log("Tue Dec 15 03:56:51 2026\n", DEFAULT_LOG_LIMIT, &log_fault);  // stderr from here on is data.log
        log_opened = true;
    } else {
        // Each run starts a fresh file, so repetitions do not pile up gigabytes.
        std::fflush(stderr);
        if (ftruncate(fileno(stderr), 0) != 0 || std::fseek(stderr, 0, SEEK_SET) != 0) std::exit(1);
    }
    show_live_calculator();
    calc.calc_mode = MODE_RUN;
}

void rows_per_second(benchmark::State& state)
{
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void program_rows_run(benchmark::State& state)
{
    start_counting_run();
    for (auto _ : state) run_program_step();
    if (calc.calc_mode != MODE_RUN) state.SkipWithError("the loop program stopped");
    rows_per_second(state);
}
BENCHMARK(program_rows_run);

// The same through the whole input loop: one pass per row, with the
// keyboard and mouse checks and the paced repaint.
void program_rows_input_loop(benchmark::State& state)
{
    start_counting_run();
    for (auto _ : state) poll_input();
    if (calc.calc_mode != MODE_RUN) state.SkipWithError("the loop program stopped");
    rows_per_second(state);
}
BENCHMARK(program_rows_input_loop);

// Only the log lines: the counting loop's stack, formatted as the data log
// formats it, to a file of its own.
void log_lines_only(benchmark::State& state)
{
    enter_scratch_dir();
    std::FILE* file = std::fopen("baseline.log", "w");
    if (!file) {
        state.SkipWithError("cannot open baseline.log");
        return;
    }
    double count = 0;
    for (auto _ : state) {
        count += 1;
        std::fprintf(file, "%i\t%s\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\r\n", 40, "+", 10, count, 10, count - 1,
                     10, 0.0, 10, 0.0, 10, 1.0);
    }
    std::fclose(file);
    rows_per_second(state);
}
BENCHMARK(log_lines_only);

// Prints the results as usual and, at the end, the cost of a run row
// relative to a bare log line.  With repetitions the medians are compared.
// CPU time, not wall time, so that a busy machine disturbs less; it
// includes the kernel's time for the log's writes.
struct RatioReporter : benchmark::ConsoleReporter {
    double run_ns = 0, loop_ns = 0, baseline_ns = 0, run_rate = 0;

    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            bool single = r.run_type == Run::RT_Iteration;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || !(single || median)) continue;
            double ns = r.GetAdjustedCPUTime();
            const std::string& name = r.run_name.function_name;
            if (name == "program_rows_run") {
                run_ns = ns;
                run_rate = r.counters.at("rows/s");
            } else if (name == "program_rows_input_loop") {
                loop_ns = ns;
            } else if (name == "log_lines_only") {
                baseline_ns = ns;
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int colour = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : 0;
    RatioReporter reporter(static_cast<benchmark::ConsoleReporter::OutputOptions>(
        benchmark::ConsoleReporter::OO_Tabular | colour));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    close_data_log();
    if (!scratch_dir.empty()) {
        std::remove((scratch_dir + "/data.log").c_str());
        std::remove((scratch_dir + "/baseline.log").c_str());
        rmdir(scratch_dir.c_str());
    }
    if (reporter.run_ns > 0 && reporter.baseline_ns > 0) {
        std::printf("\nprogram rows per second: %.0f (target at least 200000)\n", reporter.run_rate);
        std::printf("run row / log line: %.2f (target at most 2.00)\n", reporter.run_ns / reporter.baseline_ns);
        if (reporter.loop_ns > 0)
            std::printf("input-loop pass / log line: %.2f\n", reporter.loop_ns / reporter.baseline_ns);
    }
    return 0;
}
