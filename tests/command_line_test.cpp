// The command line read through the option table: what each argument list
// sets, what is refused with status 2 and how, and --help's option lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/usage_text.h"
#include "engine/version.h"

namespace {

// What one reading of --log-limit produced: the status, the limit left in Options, and all
// standard error written by both spellings.
struct Outcome {
    Ending status;   // nothing: go on and start the calculator
    uint64_t limit;  // the cap it would start with
    std::string said;
};

// "--log-limit <typed>" as two arguments and as one; both spellings must
// come to the same.
Outcome log_limit_of(const std::string& typed)
{
    // Named strings give writable char buffers for argv; joined puts name and value in one
    // argument, as --log-limit=VALUE.
    std::string program = "mero", name = "--log-limit", value = typed, joined = "--log-limit=" + typed;
    char* separate[] = {program.data(), name.data(), value.data()};
    char* together[] = {program.data(), joined.data()};
    Options first, second;
    // Standard error of both calls lands in one capture. So said is empty only if neither spelling
    // complained, and for a refusal it starts with the first call's message.
    testing::internal::CaptureStderr();
    // argc counts the program name, so 3 covers program, name and value, and 2 covers program and
    // the joined argument.
    Ending status = handle_command_line(3, separate, &first);
    Ending joined_status = handle_command_line(2, together, &second);
    std::string said = testing::internal::GetCapturedStderr();
    // Only the separate spelling's result is returned; the joined one must match it, status and
    // limit alike.
    EXPECT_EQ(joined_status, status) << typed;
    EXPECT_EQ(second.log_limit, first.log_limit) << typed;
    return Outcome{status, first.log_limit, said};
}

TEST(LogLimit, EverySuffixMultipliesByItsPowerOf1024)
{
    // Each suffix scales by a power of 1024: 8K is 8 × 1024 = 8192 and 3M is 3 << 20. The last
    // case is 4294967296 = 2^32 times G (2^30), so 2^62 bytes, the cap.
    const struct {
        const char* typed;
        uint64_t bytes;
    } cases[] = {
        {"0", 0},
        {"5000", 5000},
        {"8K", 8192},
        {"8k", 8192},
        {"3M", uint64_t{3} << 20},
        {"3m", uint64_t{3} << 20},
        {"2G", uint64_t{2} << 30},
        {"2g", uint64_t{2} << 30},
        {"1000M", uint64_t{1000} << 20},
        {"4294967296G", uint64_t{1} << 62},  // the largest size
    };
    for (const auto& c : cases) {
        Outcome o = log_limit_of(c.typed);
        // An empty status means the command line was accepted and the calculator would start.
        EXPECT_EQ(o.status, std::nullopt) << c.typed;
        EXPECT_EQ(o.limit, c.bytes) << c.typed;
        EXPECT_EQ(o.said, "") << c.typed;
    }
}

TEST(LogLimit, AnythingElseIsRefused)
{
    // There are two reasons. form covers anything but plain digits with an optional K, M or G
    // (signs, blanks, fractions, other suffixes). most covers sizes above 2^62 bytes.
    const std::string form = "--log-limit: a size (digits, then K, M, G or nothing), not";
    const std::string most = "--log-limit: at most 4294967296G, not";
    // 4294967297G is one G over the cap, and 4611686018427387905 is 2^62 + 1 bytes, one over. The
    // 23-digit K value is already past 64 bits, yet it is still named too large, not malformed.
    const struct {
        const char* typed;
        // A reference member, bound to form or most, which outlive the array.
        const std::string& why;
    } cases[] = {
        {"", form}, {"K", form}, {"-1", form}, {"+1", form}, {"1.5M", form}, {"1KB", form}, {"1T", form},
        {" 1M", form}, {"1M ", form}, {"1e3", form}, {"0x10", form},
        {"4294967297G", most}, {"4611686018427387905", most}, {"99999999999999999999999K", most},
    };
    for (const auto& c : cases) {
        Outcome o = log_limit_of(c.typed);
        EXPECT_EQ(o.status, ExitStatus::refused) << c.typed;
        // rfind with position 0 only matches at the start, so this tests that standard error
        // begins with the message; what follows it is not compared.
        EXPECT_EQ(o.said.rfind("mero: " + c.why + " '" + c.typed + "'\n", 0), 0u) << o.said;
    }
}

// --timeout reads its number by the rule --log-limit reads its size by,
// counted in milliseconds, a fraction of one rounded up.
TEST(Timeout, APlainDecimalNumberOfSecondsUpToADay)
{
    // Worked roundings: 0.0001 s is 0.1 ms, rounded up to 1, and 1.0005 s is 1000.5 ms, rounded up
    // to 1001. 86400.000 is exactly a day and accepted, while 86400.0001 is just over and refused.
    const struct {
        const char* typed;
        uint64_t ms;  // 0: refused with why
        const char* why;
    } cases[] = {
        {"5", 5000, ""}, {"0.5", 500, ""}, {".5", 500, ""}, {"5.", 5000, ""}, {"007", 7000, ""},
        {"0.0001", 1, ""}, {"1.0005", 1001, ""}, {"86400", 86400000, ""}, {"86400.000", 86400000, ""},
        {" 5", 0, "a number of seconds (digits, at most one point)"},
        {"5 ", 0, "a number of seconds (digits, at most one point)"},
        {"1e9", 0, "a number of seconds (digits, at most one point)"},
        {"+5", 0, "a number of seconds (digits, at most one point)"},
        {"1,5", 0, "a number of seconds (digits, at most one point)"},
        {"1.2.3", 0, "a number of seconds (digits, at most one point)"},
        {".", 0, "a number of seconds (digits, at most one point)"},
        {"5K", 0, "a number of seconds (digits, at most one point)"},
        {"inf", 0, "a number of seconds (digits, at most one point)"},
        {"0", 0, "more than 0 seconds"},
        {"0.000", 0, "more than 0 seconds"},
        {"86400.0001", 0, "at most 86400 seconds"},
        {"100000", 0, "at most 86400 seconds"},
        {"99999999999999999999999", 0, "at most 86400 seconds"},
    };
    for (const auto& c : cases) {
        // -e 1 follows because --timeout is refused unless -e is given; the value is always a
        // separate argument here.
        std::string program = "mero", name = "--timeout", value = c.typed, keys = "-e", one = "1";
        char* argv[] = {program.data(), name.data(), value.data(), keys.data(), one.data()};
        Options o;
        testing::internal::CaptureStderr();
        Ending status = handle_command_line(5, argv, &o);
        std::string said = testing::internal::GetCapturedStderr();
        // Accepted cases must leave the parsed timeout. Refused ones must start standard error
        // with mero: --timeout:, the reason and the quoted text.
        if (c.ms != 0) {
            EXPECT_EQ(status, std::nullopt) << c.typed << said;
            EXPECT_EQ(o.script.timeout_ms, c.ms) << c.typed;
        } else {
            EXPECT_EQ(status, ExitStatus::refused) << c.typed;
            std::string first = "mero: --timeout: " + std::string(c.why) + ", not '" + c.typed + "'\n";
            EXPECT_EQ(said.rfind(first, 0), 0u) << said;
        }
    }
}

// Every field the command line fills, as one text to compare.
std::string described(const Options& o)
{
    // Each flag adds its word only when set, and timeout_given shows as ! after the number, so
    // equal texts mean equal values in every field listed.
    const ScriptOptions& s = o.script;
    // Indexed by the enum's integer value, so these names must follow the order of the enumerators
    // of ColourChoice and ScriptCommand.
    const char* colours[] = {"auto", "on", "off"};
    const char* commands[] = {"face", "keys", "list", "load"};
    return std::string(commands[static_cast<int>(s.command)]) + " keys=" + s.keys + " file=" + s.program_file +
           " timeout=" + std::to_string(s.timeout_ms) + (s.timeout_given ? "!" : "") + (s.save ? " save" : "") +
           (s.log ? " log" : "") + (s.no_state ? " no-state" : "") + " limit=" + std::to_string(o.log_limit) +
           " colour=" + colours[static_cast<int>(o.colour)] + (o.show_key_map ? " key-map" : "") +
           (o.line ? " line" : "") + " dir=" + o.dir +
           (o.screen_reader ? " screen-reader" : "");
}

// One run's status, the Options it filled, and what it wrote to standard output and standard
// error.
struct Parsed {
    Ending status;
    Options options;
    std::string out, said;
};

// args is taken by value, and the program name is inserted before any pointer is taken, since the
// insert may move the strings and their buffers. After that args is not changed, so argv stays
// valid for the call.
Parsed parsed(std::vector<std::string> args)
{
    args.insert(args.begin(), "mero");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p{std::nullopt, Options{}, "", ""};
    // Both streams are captured, so a test can check that help goes to standard output and
    // refusals to standard error.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.status = handle_command_line(static_cast<int>(argv.size()), argv.data(), &p.options);
    p.said = testing::internal::GetCapturedStderr();
    p.out = testing::internal::GetCapturedStdout();
    return p;
}

// Builds the expected text from default Options changed by the given lambda, so each case names
// only the fields that differ from the defaults. A lambda without captures converts to this
// function pointer.
std::string with(void (*change)(Options&))
{
    Options o;
    change(o);
    return described(o);
}

// A case lists arguments and the description they must produce; an accepted line must also write
// nothing to standard error.
TEST(CommandLine, EachOptionSetsItsField)
{
    const struct {
        std::vector<std::string> args;
        std::string options;
    } cases[] = {
        {{}, with([](Options&) {})},
        {{"--color"}, with([](Options& o) { o.colour = ColourChoice::on; })},
        {{"--no-color"}, with([](Options& o) { o.colour = ColourChoice::off; })},
        // The last of the two wins, so an alias can be overridden.
        {{"--color", "--no-color"}, with([](Options& o) { o.colour = ColourChoice::off; })},
        {{"--no-color", "--color", "--log-limit=0"}, with([](Options& o) { o.colour = ColourChoice::on; o.log_limit = 0; })},
        {{"--key-map"}, with([](Options& o) { o.show_key_map = true; })},
        // Beside the face and every command alike; the last one given wins.
        {{"--dir", "a", "--line", "--dir=b c"}, with([](Options& o) { o.dir = "b c"; o.line = true; })},
        {{"--list", "--dir", "d"}, with([](Options& o) { o.script.command = ScriptCommand::list; o.dir = "d"; })},
        {{"--line", "--log-limit=0"}, with([](Options& o) { o.line = true; o.log_limit = 0; })},
        {{"--screen-reader", "--no-color"}, with([](Options& o) { o.screen_reader = true; o.colour = ColourChoice::off; })},
        {{"-e", "2 3 +"}, with([](Options& o) { o.script.command = ScriptCommand::keys; o.script.keys = "2 3 +"; })},
        // A value is taken as it is, even one spelt like an option.
        {{"-e", "--list"}, with([](Options& o) { o.script.command = ScriptCommand::keys; o.script.keys = "--list"; })},
        {{"--save", "--timeout", "0.5", "--log", "-e", "-", "--no-state"}, with([](Options& o) {
             o.script.command = ScriptCommand::keys;
             o.script.keys = "-";
             o.script.timeout_ms = 500;
             o.script.timeout_given = o.script.save = o.script.log = o.script.no_state = true;
         })},
        {{"--timeout=2", "-e", "1"}, with([](Options& o) {
             o.script.command = ScriptCommand::keys; o.script.keys = "1"; o.script.timeout_ms = 2000;
             o.script.timeout_given = true;
         })},
        {{"--list", "--log-limit", "8K"}, with([](Options& o) { o.script.command = ScriptCommand::list; o.log_limit = 8192; })},
        {{"--load-program=p.txt"}, with([](Options& o) {
             o.script.command = ScriptCommand::load_program; o.script.program_file = "p.txt";
         })},
        {{"--load-program", "-"}, with([](Options& o) {
             o.script.command = ScriptCommand::load_program; o.script.program_file = "-";
         })},
    };
    for (const auto& c : cases) {
        Parsed p = parsed(c.args);
        EXPECT_EQ(p.status, std::nullopt) << c.options;
        EXPECT_EQ(described(p.options), c.options);
        EXPECT_EQ(p.said, "") << c.options;
    }
}

// Each refusal must give the refused status and nothing on standard output. Standard error must
// hold exactly one line, mero: and the reason, followed by the usage lines.
TEST(CommandLine, RefusalsNameTheArgumentAndShowTheUsage)
{
    // The shared start of the message for options that belong to the face alone and are given
    // beside -e, --list or --load-program.
    const char* const face_only = "not with -e, --list or --load-program: ";
    const struct {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"-x"}, "unknown argument '-x'"},
        {{"state.log"}, "unknown argument 'state.log'"},
        // --help and --version answer only alone.
        {{"--help", "extra"}, "unknown argument '--help'"},
        {{"-e", "1", "-h"}, "unknown argument '-h'"},
        {{"--version", "--version"}, "unknown argument '--version'"},
        // Only a long name takes "=VALUE", and only one that has a value.
        {{"-e=1"}, "unknown argument '-e=1'"},
        {{"--list=1"}, "unknown argument '--list=1'"},
        {{"--color=always"}, "unknown argument '--color=always'"},
        {{"-e"}, "missing KEYS after '-e'"},
        {{"--timeout"}, "missing SECONDS after '--timeout'"},
        {{"--load-program"}, "missing FILE after '--load-program'"},
        {{"--list", "--log-limit"}, "missing SIZE after '--log-limit'"},
        {{"--timeout", "0", "-e", "1"}, "--timeout: more than 0 seconds, not '0'"},
        {{"--timeout=", "-e", "1"}, "--timeout: a number of seconds (digits, at most one point), not ''"},
        {{"--log-limit=1T"}, "--log-limit: a size (digits, then K, M, G or nothing), not '1T'"},
        // Keys of -e cut into several arguments: the hint, with the command meant.
        {{"-e", "3", "ENTER", "4", "+"},
         "unknown argument 'ENTER' (the keys of -e are one argument: mero -e '3 ENTER 4 +')"},
        {{"--no-state", "-e", "2", "-3", "+", "--save"},
         "unknown argument '-3' (the keys of -e are one argument: mero -e '2 -3 +')"},
        {{"-e", "1", "it's"}, "unknown argument 'it's' (the keys of -e are one argument: quote them)"},
        // Not after -e's keys, or spelt as an option: no hint.
        {{"-e", "1", "--save", "2"}, "unknown argument '2'"},
        {{"-e", "-", "2"}, "unknown argument '2'"},
        {{"ENTER", "-e", "1"}, "unknown argument 'ENTER'"},
        {{"-e", "1", "-x"}, "unknown argument '-x'"},
        {{"--dir=", "-e", "1"}, "not a directory name ''"},
        {{"--dir"}, "missing DIR after '--dir'"},
        {{"-e", "1", "--list"}, "only one of -e, --list and --load-program, not also '--list'"},
        {{"--list", "--load-program=f"}, "only one of -e, --list and --load-program, not also '--load-program=f'"},
        {{"--save"}, "only with -e: '--save'"},
        {{"--list", "--timeout=5"}, "only with -e: '--timeout'"},
        {{"-e", "1", "--color"}, std::string(face_only) + "'--color'"},
        {{"--no-color", "--list"}, std::string(face_only) + "'--no-color'"},
        {{"--key-map", "--load-program", "f"}, std::string(face_only) + "'--key-map'"},
        {{"--line", "-e", "1"}, std::string(face_only) + "'--line'"},
        {{"--list", "--line"}, std::string(face_only) + "'--line'"},
        {{"--load-program=f", "--line"}, std::string(face_only) + "'--line'"},
        {{"-e", "1", "--screen-reader"}, std::string(face_only) + "'--screen-reader'"},
        {{"--screen-reader", "--list"}, std::string(face_only) + "'--screen-reader'"},
        // The first option out of place is the one named.
        {{"--no-state", "--key-map", "--list"}, "only with -e: '--no-state'"},
        {{"--key-map", "--no-state", "--list"}, std::string(face_only) + "'--key-map'"},
    };
    for (const auto& c : cases) {
        Parsed p = parsed(c.args);
        EXPECT_EQ(p.status, ExitStatus::refused) << c.first_line;
        EXPECT_EQ(p.out, "") << c.first_line;
        // The whole of standard error is compared, not a prefix, so no further text may follow the
        // usage.
        EXPECT_EQ(p.said, "mero: " + c.first_line + "\n" + usage_lines());
    }
}

// -h, --help and --version end with the done status and print only to standard output; the version
// line is built from MERO_VERSION.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput)
{
    const struct {
        const char* option;
        std::string out;
    } cases[] = {
        {"-h", help_text()},
        {"--help", help_text()},
        {"--version", std::string("MERO Calculator version ") + MERO_VERSION + ".\n"},
    };
    for (const auto& c : cases) {
        Parsed p = parsed({c.option});
        EXPECT_EQ(p.status, ExitStatus::done) << c.option;
        EXPECT_EQ(p.out, c.out) << c.option;
        EXPECT_EQ(p.said, "") << c.option;
    }
}

// The option lines keep their column, a spelling too long for it keeps two
// blanks, and a help's further lines stand under its first.
TEST(HelpText, OptionLinesInTheirColumns)
{
    // Each fragment begins with a newline, so it must start a line of the help and cannot match in
    // the middle of another.
    std::string help = help_text();
    for (const char* lines : {
             "\n  -h, --help        this text\n  --version         the version line\n",
             "\n  --log-limit SIZE  largest size of data.log (default 64M; K, M or G;\n"
             "                    0 turns the log off)\n",
             "\n  --timeout SECONDS stop a program still running after SECONDS (default 10)\n",
             "\n  --load-program FILE  make a listing (- for standard input) the program\n"
             "                    of state.log\n",
             "\n  --key-map         print",
             "\n  --dir DIR         keep state.log and data.log in DIR (default MERO_DIR,\n"
             "                    else the current directory)\n",
         })
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    // The help begins with the usage lines, the same text refusals print after their message.
    EXPECT_EQ(help.rfind(usage_lines(), 0), 0u);
    // The usage is pinned whole; its continuation line is indented twelve blanks, the width of
    // "usage: mero ".
    EXPECT_EQ(usage_lines(),
              "usage: mero [--dir DIR] [--log-limit SIZE] [--color] [--no-color] [--key-map]\n"
              "            [--line] [--screen-reader]\n"
              "       mero -e KEYS|- [--timeout SECONDS] [--no-state] [--save] [--log]\n"
              "       mero --list | --load-program FILE|-\n"
              "       mero -h | --help | --version\n");
}

}  // namespace
