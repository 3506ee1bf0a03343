/*
 * Tests ParseServerOptions, which turns the server's argument list into a ServerOptions, or throws
 * a UsageError whose message is one line. The tests cover the defaults, both spellings of each
 * valued option ('--name=value' and '--name value'), and the messages for values out of range,
 * malformed, repeated, missing or unexpected, as well as for unknown options and operands.
 */
#include "server_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin::serve {
namespace {

TEST(ServerOptions, DefaultsLetThreeHundredSlowClientsBesideOrdinaryOnes)
{
    const ServerOptions options = ParseServerOptions({});
    EXPECT_EQ(options.listen, "127.0.0.1:8086");
    EXPECT_FALSE(options.threads);
    EXPECT_FALSE(options.accessLog);
    // The per-address limit must exceed 300 + 64, which leaves room for the reliability test's 300
    // slow clients beside ordinary requests. The total limit must be at least as large as the
    // per-address one.
    EXPECT_GT(options.maxConnectionsPerAddress, 300u + 64u);
    EXPECT_GE(options.maxConnections, options.maxConnectionsPerAddress);
    EXPECT_EQ(options.limits.maxNumbers, 10'000u);
}

TEST(ServerOptions, TakesEachValueEitherWay)
{
    // --add-table may be repeated, in either spelling, and keeps its values in order, while
    // --table may be given only once. --max-body-bytes accepts 0. A flag such as --access-log
    // takes no value, so the argument after it is read as the next option.
    const ServerOptions options = ParseServerOptions({"--listen=[::1]:9000",
                                                      "--table",
                                                      "a.txt",
                                                      "--add-table=b.dat",
                                                      "--add-table",
                                                      "c.txt",
                                                      "--add-table-dir",
                                                      "/etc/kelvarin",
                                                      "--threads=3",
                                                      "--access-log",
                                                      "--max-connections",
                                                      "10",
                                                      "--max-connections-per-address=5",
                                                      "--idle-timeout=7",
                                                      "--header-timeout",
                                                      "2",
                                                      "--request-timeout=4",
                                                      "--max-target-bytes=100",
                                                      "--max-header-bytes=2048",
                                                      "--max-body-bytes=0",
                                                      "--max-numbers=1",
                                                      "--stop-timeout=3"});
    EXPECT_EQ(options.listen, "[::1]:9000");
    EXPECT_EQ(options.tablePath, "a.txt");
    EXPECT_EQ(options.addedTables, (std::vector<std::string>{"b.dat", "c.txt"}));
    EXPECT_EQ(options.addedTableDir, "/etc/kelvarin");
    EXPECT_EQ(options.threads, 3);
    EXPECT_TRUE(options.accessLog);
    EXPECT_EQ(options.maxConnections, 10u);
    EXPECT_EQ(options.maxConnectionsPerAddress, 5u);
    EXPECT_EQ(options.idleTimeout, std::chrono::seconds(7));
    EXPECT_EQ(options.headerTimeout, std::chrono::seconds(2));
    EXPECT_EQ(options.limits.timeBudget, std::chrono::seconds(4));
    EXPECT_EQ(options.limits.maxTargetBytes, 100u);
    EXPECT_EQ(options.maxHeaderBytes, 2048u);
    EXPECT_EQ(options.limits.maxBodyBytes, 0u);
    EXPECT_EQ(options.limits.maxNumbers, 1u);
    EXPECT_EQ(options.stopTimeout, std::chrono::seconds(3));
}

TEST(ServerOptions, RefusesWhatItCannotTake)
{
    // The ranges differ per option: --threads takes 1 to 256, --idle-timeout 1 to 86400,
    // --max-numbers 1 to 10000000, and --max-body-bytes 0 to 1073741824. An overflowing value is
    // quoted as it was typed. Option names must match in full, so --thread is unknown. Everything
    // after "--" is an operand, and any operand is refused.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--threads=0"}, "--threads takes a whole number from 1 to 256, not '0'"},
        {{"--threads", "2x"}, "--threads takes a whole number from 1 to 256, not '2x'"},
        {{"--idle-timeout="}, "--idle-timeout takes a whole number from 1 to 86400, not ''"},
        {{"--max-numbers=-1"}, "--max-numbers takes a whole number from 1 to 10000000, not '-1'"},
        {{"--max-body-bytes=99999999999999999999"},
         "--max-body-bytes takes a whole number from 0 to 1073741824, not "
         "'99999999999999999999'"},
        {{"--table=a", "--table=b"}, "--table may be given once; use --add-table for more tables"},
        {{"--listen"}, "--listen needs a value"},
        {{"--access-log=yes"}, "--access-log takes no value"},
        {{"--thread=2"}, "unknown option --thread=2"},
        {{"-x"}, "unknown option -x"},
        {{"8086"}, "kelvarin-serve takes no operands, not '8086'"},
        {{"--", "8086"}, "kelvarin-serve takes no operands, not '8086'"},
    };
    for (const auto& c : cases) {
        // A row that parses instead of throwing is reported with its expected message plus ":
        // accepted". Only UsageError is caught, so any other exception escapes the test.
        try {
            ParseServerOptions(c.arguments);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace kelvarin::serve
