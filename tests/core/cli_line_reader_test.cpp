#include "line_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kelvarin::cli {
namespace {

// Every line a reader with a `bufferBytes` buffer gives for `input`, which of
// them it gave cut, and how many times it read.
struct ReadBack {
    std::vector<std::string> lines;
    std::vector<bool> cut;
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
    while (reader.Next(line)) {
        back.lines.emplace_back(line);
        back.cut.push_back(reader.LastLineCut());
    }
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
        for (const std::size_t bufferBytes : {24, 4096}) {
            const ReadBack back = ReadAll(c.input, bufferBytes);
            EXPECT_EQ(back.lines, c.lines) << c.input;
            EXPECT_EQ(back.cut, std::vector<bool>(c.lines.size(), false)) << c.input;
        }
    }
}

// Memory stays flat however long a line is: it is cut to the buffer's size,
// and said to be, so that what was cut off is not taken for nothing.
TEST(CliLineReader, CutsALineLongerThanTheBufferAndReadsOnAfterIt)
{
    const std::string longLine(50, 'x');
    const struct {
        std::string input;
        std::vector<std::string> lines;
        std::vector<bool> cut;
    } cases[] = {
        {"ab\n" + longLine + "\ncd", {"ab", "xxxxxxxx", "cd"}, {false, true, false}},
        {longLine, {"xxxxxxxx"}, {true}},
        {longLine + "\n", {"xxxxxxxx"}, {true}},
        {"12345678\n9", {"12345678", "9"}, {false, false}},  // as long as the buffer
        {"12345678", {"12345678"}, {false}},
        {"123456789\n", {"12345678"}, {true}},  // one byte more
        {"        0101\n", {"        "}, {true}},
        {longLine + "\n" + longLine + "\n\n", {"xxxxxxxx", "xxxxxxxx", ""}, {true, true, false}},
    };
    for (const auto& c : cases) {
        const ReadBack back = ReadAll(c.input, 8);
        EXPECT_EQ(back.lines, c.lines) << c.input;
        EXPECT_EQ(back.cut, c.cut) << c.input;
    }
}

TEST(CliLineReader, ReadsInBlocksOfTheBufferSize)
{
    const std::string input(10000, '\n');
    EXPECT_EQ(ReadAll(input, 4096).reads, 4);  // three blocks and the end
}

}  // namespace
}  // namespace kelvarin::cli
