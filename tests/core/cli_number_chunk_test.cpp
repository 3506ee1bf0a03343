// A worker's split of the lines it is handed into numbers.
#include "number_chunk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin::cli {
namespace {

// What ForEachNumber gives for a chunk: "line:number" for each number, "cut"
// after a cut one, and the counts.
struct Split {
    std::vector<std::string> numbers;
    uint64_t lines = 0;
    uint64_t counted = 0;
};

Split SplitChunk(const std::string& text, uint64_t sequence, bool cut = false)
{
    NumberChunk chunk;
    chunk.sequence = sequence;
    chunk.lines.room.assign(text.begin(), text.end());
    chunk.lines.size = text.size();
    chunk.lines.cut = cut;
    Split split;
    const ChunkCounts counts =
        ForEachNumber(chunk, [&](std::string_view number, uint64_t line, bool numberCut) {
            split.numbers.push_back(std::to_string(line) + ":" + std::string(number) +
                                    (numberCut ? " cut" : ""));
        });
    split.lines = counts.lines;
    split.counted = counts.numbers;
    return split;
}

TEST(CliNumberChunk, SplitsLinesIntoTrimmedNumbersCountingBlankLinesToo)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        uint64_t sequence;
        std::vector<std::string> numbers;
        uint64_t lines;
    } cases[] = {
        {"", 0, {}, 0},
        {"\n", 3, {}, 1},
        {"01058800001\n", 1, {"0:01058800001"}, 1},
        {" \t01058800001\r\n\n  \r\n13800138000", 1, {"0:01058800001", "3:13800138000"}, 4},
        {"a b\n\n", 1, {"0:a b"}, 2},
        // The byte order mark opens the input only: the first line of chunk 0.
        {bom + "01058800001\n" + bom + "2\n", 0, {"0:01058800001", "1:" + bom + "2"}, 2},
        {bom + "01058800001\n", 1, {"0:" + bom + "01058800001"}, 1},
        {bom + "\n1\n", 0, {"1:1"}, 2},
    };
    for (const auto& c : cases) {
        const Split split = SplitChunk(c.text, c.sequence);
        EXPECT_EQ(split.numbers, c.numbers) << c.text;
        EXPECT_EQ(split.lines, c.lines) << c.text;
        EXPECT_EQ(split.counted, c.numbers.size()) << c.text;
    }
}

// A cut line is one line, and a number to refuse even when what was kept is blank.
TEST(CliNumberChunk, ACutLineIsOneNumberEvenWhenBlank)
{
    const struct {
        std::string text;
        uint64_t sequence;
        std::string number;
    } cases[] = {
        {"  01058800001  ", 4, "0:01058800001 cut"},
        {"        ", 4, "0: cut"},
        {"\xEF\xBB\xBF 1", 0, "0:1 cut"},
    };
    for (const auto& c : cases) {
        const Split split = SplitChunk(c.text, c.sequence, true);
        EXPECT_EQ(split.numbers, std::vector<std::string>{c.number}) << c.text;
        EXPECT_EQ(split.lines, 1U);
        EXPECT_EQ(split.counted, 1U);
    }
}

}  // namespace
}  // namespace kelvarin::cli
