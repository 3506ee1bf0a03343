// kelvarin-lookup --lenient on text far longer than a number: refused at
// once. The ctest of each case has a timeout of a few seconds, where reading
// such text through took minutes to hours.
#include "lookup_program_fixture.h"
#include "shell_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelvarin::testing::CommandResult;
using kelvarin::testing::ShellQuoted;

constexpr char kTooLong[] = ": longer than any telephone number (over 250 characters)\n";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The end of a message that repeats the long text, for a failure to show.
std::string Tail(const std::string& text)
{
    return text.substr(text.size() - std::min<std::size_t>(text.size(), 100));
}

// The rows of `out`, each without its line end.
std::vector<std::string> Rows(const std::string& out)
{
    std::vector<std::string> rows;
    std::istringstream stream(out);
    for (std::string row; std::getline(stream, row);)
        rows.push_back(row);
    return rows;
}

// A line of a mebibyte, as long as --batch reads whole, between two numbers.
TEST_F(LookupProgram, LenientBatchRefusesAMebibyteLineAtOnce)
{
    const std::string line(std::size_t{1} << 20, '1');
    const std::string input =
        WriteTable("01058800001\n" + line + "\n075512345678\n", "numbers.txt");
    const std::string table = WriteFixedAndMobileTable();
    const CommandResult result =
        Run("--table " + ShellQuoted(table) + " --batch --lenient " + ShellQuoted(input));
    EXPECT_EQ(result.status, 2);
    const std::vector<std::string> rows = Rows(result.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].substr(0, 12), "01058800001\t");
    EXPECT_EQ(rows[2].substr(0, line.size() + 9), line + "\tinvalid\t");
    EXPECT_EQ(rows[3].substr(0, 15), "075512345678\t6\t");
    EXPECT_EQ(result.err.substr(0, 25), "kelvarin-lookup: line 2: ");
    EXPECT_TRUE(EndsWith(result.err, kTooLong)) << Tail(result.err);
}

// An argument is at most 128 KiB on Linux; 100,000 digits took 46 s.
TEST_F(LookupProgram, LenientArgumentOfAHundredThousandDigitsIsRefusedAtOnce)
{
    const CommandResult result =
        Run("--lenient \"$(head -c 100000 /dev/zero | tr '\\0' 1)\" 01058800001");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(EndsWith(result.err, kTooLong)) << Tail(result.err);
    EXPECT_NE(result.out.find("01058800001"), std::string::npos) << result.out;
}

}  // namespace
