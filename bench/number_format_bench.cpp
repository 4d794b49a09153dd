// The number formatter against snprintf: nanoseconds per number in the
// forms the program writes, and per whole data-log line (keycode, name and
// five numbers in "% 1.10E").
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/number_format.h"

namespace {

constexpr int E_PRECISION = 10;
constexpr int STORED_WIDTH = 21;
constexpr int DISPLAY_DECIMALS = 9;

// Values as the calculator meets them: results such as 1/3 and square
// roots, typed numbers of up to ten digits, counters; between 1e-12 and
// 1e12 so that the fixed forms stay as short as they are on the screen.
// None of them is an exact tie at ten decimals in the E form, where the
// two would rightly differ.
const std::vector<double>& values()
{
    static const std::vector<double> list = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> exponent(-12.0, 12.0);
        std::vector<double> v(4096);
        for (size_t i = 0; i < v.size(); ++i) {
            double x = std::pow(10.0, exponent(rng));
            uint64_t digits = rng() % 10000000000;
            if (i % 3 == 1) x = static_cast<double>(digits) / std::pow(10.0, static_cast<double>(rng() % 10));
            if (i % 3 == 2) x = static_cast<double>(digits >> (rng() % 30));
            v[i] = rng() & 1 ? -x : x;
        }
        return v;
    }();
    return list;
}

// One number per iteration, so the time per iteration is the time per number.
template <typename Write>
void per_number(benchmark::State& state, Write write)
{
    const std::vector<double>& v = values();
    char text[FIXED_TEXT_SIZE];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(text, v[i]));
        benchmark::ClobberMemory();
        i = (i + 1) % v.size();
    }
}

void e10_snprintf(benchmark::State& state)
{
    per_number(state, [](char* s, double x) { return std::snprintf(s, FIXED_TEXT_SIZE, "% 1.*E", E_PRECISION, x); });
}
void e10_formatter(benchmark::State& state)
{
    per_number(state, [](char* s, double x) { return format_e(s, x, E_PRECISION, PositiveSign::blank); });
}
void fixed9_snprintf(benchmark::State& state)
{
    per_number(state,
               [](char* s, double x) { return std::snprintf(s, FIXED_TEXT_SIZE, "% 1.*f", DISPLAY_DECIMALS, x); });
}
void fixed9_formatter(benchmark::State& state)
{
    per_number(state, [](char* s, double x) { return format_fixed(s, x, DISPLAY_DECIMALS, PositiveSign::blank); });
}
void zero_padded_snprintf(benchmark::State& state)
{
    per_number(state, [](char* s, double x) {
        return std::snprintf(s, FIXED_TEXT_SIZE, "%0*.*f", STORED_WIDTH, E_PRECISION, x);
    });
}
void zero_padded_formatter(benchmark::State& state)
{
    per_number(state, [](char* s, double x) { return format_fixed_zero_padded(s, x, STORED_WIDTH, E_PRECISION); });
}
BENCHMARK(e10_snprintf);
BENCHMARK(e10_formatter);
BENCHMARK(fixed9_snprintf);
BENCHMARK(fixed9_formatter);
BENCHMARK(zero_padded_snprintf);
BENCHMARK(zero_padded_formatter);

// The data log's line as it is written today.
int log_line_snprintf(char* line, size_t size, int keycode, const char* name, const double* v)
{
    return std::snprintf(line, size, "%i\t%s\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\t% 1.*E\r\n", keycode, name, E_PRECISION,
                         v[0], E_PRECISION, v[1], E_PRECISION, v[2], E_PRECISION, v[3], E_PRECISION, v[4]);
}

// The same line from the formatter; line holds at least 5 * E_TEXT_SIZE
// more than the keycode and name.
int log_line_formatter(char* line, int keycode, const char* name, const double* v)
{
    char* p = std::to_chars(line, line + 12, keycode).ptr;
    *p++ = '\t';
    size_t n = std::strlen(name);
    std::memcpy(p, name, n);
    p += n;
    for (int i = 0; i < 5; ++i) {
        *p++ = '\t';
        p += format_e(p, v[i], E_PRECISION, PositiveSign::blank);
    }
    *p++ = '\r';
    *p++ = '\n';
    *p = '\0';
    return static_cast<int>(p - line);
}

template <typename Write>
void per_line(benchmark::State& state, Write write)
{
    const std::vector<double>& v = values();
    char line[256];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(line, &v[i]));
        benchmark::ClobberMemory();
        i = (i + 5) % (v.size() - 5);
    }
}

void log_line_by_snprintf(benchmark::State& state)
{
    per_line(state, [](char* line, const double* v) { return log_line_snprintf(line, 256, 40, "+", v); });
}
void log_line_by_formatter(benchmark::State& state)
{
    per_line(state, [](char* line, const double* v) { return log_line_formatter(line, 40, "+", v); });
}
BENCHMARK(log_line_by_snprintf);
BENCHMARK(log_line_by_formatter);

// The two lines must be the same text, or the comparison means nothing.
bool lines_agree()
{
    const std::vector<double>& v = values();
    for (size_t i = 0; i + 5 <= v.size(); i += 5) {
        char a[256], b[256];
        log_line_snprintf(a, sizeof a, 40, "+", &v[i]);
        log_line_formatter(b, 40, "+", &v[i]);
        if (std::strcmp(a, b) != 0) {
            std::fprintf(stderr, "the lines differ:\n%s%s", a, b);
            return false;
        }
    }
    return true;
}

// Prints the results as usual and, at the end, the medians (or single
// runs) of each pair side by side.
struct PairReporter : benchmark::ConsoleReporter {
    std::map<std::string, double> ns;

    explicit PairReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            bool single = r.run_type == Run::RT_Iteration;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!r.error_occurred && (single || median)) ns[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
    }

    void print_pair(const char* what, const std::string& printf_name, const std::string& formatter_name) const
    {
        auto a = ns.find(printf_name), b = ns.find(formatter_name);
        if (a == ns.end() || b == ns.end() || b->second <= 0) return;
        std::printf("%-34s snprintf %7.1f ns   formatter %7.1f ns   %.1f times faster\n", what, a->second, b->second,
                    a->second / b->second);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!lines_agree()) return 1;
    int colour = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : 0;
    PairReporter reporter(static_cast<benchmark::ConsoleReporter::OutputOptions>(
        benchmark::ConsoleReporter::OO_Tabular | colour));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.print_pair("per number, \"% 1.10E\"", "e10_snprintf", "e10_formatter");
    reporter.print_pair("per number, \"% 1.9f\"", "fixed9_snprintf", "fixed9_formatter");
    reporter.print_pair("per number, \"%021.10f\"", "zero_padded_snprintf", "zero_padded_formatter");
    reporter.print_pair("per data-log line", "log_line_by_snprintf", "log_line_by_formatter");
    return 0;
}
