// --log-limit as typed becomes the data log's cap in bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/command_line.h"

namespace {

struct Outcome {
    int status;      // -1: go on and start the calculator
    uint64_t limit;  // the cap it would start with
    std::string said;
};

// "--log-limit <typed>" as two arguments and as one; both spellings must
// come to the same.
Outcome log_limit_of(const std::string& typed)
{
    std::string program = "mero", name = "--log-limit", value = typed, joined = "--log-limit=" + typed;
    char* separate[] = {program.data(), name.data(), value.data()};
    char* together[] = {program.data(), joined.data()};
    Options first, second;
    testing::internal::CaptureStderr();
    int status = handle_command_line(3, separate, &first);
    int joined_status = handle_command_line(2, together, &second);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(joined_status, status) << typed;
    EXPECT_EQ(second.log_limit, first.log_limit) << typed;
    return Outcome{status, first.log_limit, said};
}

TEST(LogLimit, EverySuffixMultipliesByItsPowerOf1024)
{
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
        EXPECT_EQ(o.status, -1) << c.typed;
        EXPECT_EQ(o.limit, c.bytes) << c.typed;
        EXPECT_EQ(o.said, "") << c.typed;
    }
}

TEST(LogLimit, AnythingElseIsRefused)
{
    for (std::string typed : {"", "K", "-1", "1.5M", "1KB", "1T", "4294967297G", "4611686018427387905"}) {
        Outcome o = log_limit_of(typed);
        EXPECT_EQ(o.status, 2) << typed;
        EXPECT_EQ(o.said.rfind("mero: not a size '" + typed + "'\n", 0), 0u) << o.said;
    }
}

}  // namespace
