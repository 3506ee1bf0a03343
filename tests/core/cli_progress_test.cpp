/*
 * Checks the exact progress line and the closing summary for fixed counts: share of bytes done, a
 * 30-character bar, numbers per second scaled by k or M, and minutes:seconds left, with dashes
 * before any time has passed.
 */
#include "progress_bar.h"

#include <gtest/gtest.h>

namespace kelvarin::cli {
namespace {

TEST(CliProgress, LineShowsShareRateAndTimeLeft)
{
    const struct {
        uint64_t bytesDone;
        uint64_t totalBytes;
        uint64_t numbers;
        double seconds;
        std::string expected;
    } cases[] = {
        {0, 1000, 0, 0, "  0% [..............................] - numbers/s, -:-- left"},
        {500, 1000, 4000000, 2, " 50% [###############...............] 2.00M numbers/s, 0:02 left"},
        {100, 1000, 250000, 10, " 10% [###...........................] 25.0k numbers/s, 1:30 left"},
        {1000, 1000, 700, 1, "100% [##############################] 700 numbers/s, 0:00 left"},
    };
    // For 100 of 1000 bytes in 10 s, 250000 numbers give 25.0k numbers/s, and the remaining 900
    // bytes at 10 bytes/s take 90 s, printed as 1:30.
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.bytesDone, c.totalBytes, c.numbers, c.seconds), c.expected);
    EXPECT_EQ(ProgressSummary(1000000, 0.5), "1000000 numbers in 0.50 s, 2.00M numbers/s");
}

}  // namespace
}  // namespace kelvarin::cli
