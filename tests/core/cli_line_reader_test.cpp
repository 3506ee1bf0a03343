#include "line_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kelvarin::cli {
namespace {

// Every line a reader with a `bufferBytes` buffer gives for `input`, and how
// many times it read.
struct ReadBack {
    std::vector<std::string> lines;
    int reads = 0;
};

ReadBack ReadAll(const std::string& input, std::size_t bufferBytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);
    ReadBack back;
    LineReader reader(
        fileno(file), [&back] { ++back.reads; }, bufferBytes);
    std::string_view line;
    while (reader.Next(line))
        back.lines.emplace_back(line);
    EXPECT_EQ(reader.BytesRead(), input.size());
    std::fclose(file);
    return back;
}

TEST(CliLineReader, SplitsLinesAcrossRefills)
{
    const struct {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nbb\n", {"a", "bb"}},
        {"a\nlast without newline", {"a", "last without newline"}},
        {"0105880000\r\n\n0202220123\n", {"0105880000\r", "", "0202220123"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.input, 24).lines, c.lines) << c.input;
        EXPECT_EQ(ReadAll(c.input, 4096).lines, c.lines) << c.input;
    }
}

// Memory stays flat however long a line is: it is cut to the buffer's size.
TEST(CliLineReader, CutsALineLongerThanTheBufferAndReadsOnAfterIt)
{
    const std::string longLine(50, 'x');
    const struct {
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\n" + longLine + "\ncd", {"ab", "xxxxxxxx", "cd"}},
        {longLine, {"xxxxxxxx"}},
        {longLine + "\n", {"xxxxxxxx"}},
        {"12345678\n9", {"12345678", "9"}},  // as long as the buffer
        {longLine + "\n" + longLine + "\n\n", {"xxxxxxxx", "xxxxxxxx", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.input, 8).lines, c.lines) << c.input;
}

TEST(CliLineReader, ReadsInBlocksOfTheBufferSize)
{
    const std::string input(10000, '\n');
    EXPECT_EQ(ReadAll(input, 4096).reads, 4);  // three blocks and the end
}

}  // namespace
}  // namespace kelvarin::cli
