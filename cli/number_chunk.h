#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A run of input lines handed to one worker of a bulk lookup, copied out of
// the reader's buffer so that the reader can go on.
namespace kelvarin::cli {

struct NumberLine {
    std::size_t begin = 0;  // in NumberChunk::text
    std::size_t size = 0;
    uint64_t lineNumber = 0;  // 1-based, in the whole input
    bool cut = false;         // longer than the reader's buffer and given cut
};

struct NumberChunk {
    // A chunk is handed over when it holds this many lines or text bytes, so
    // that a worker's share is large enough to be worth the hand-over and
    // small enough that the chunks waiting stay a few hundred kilobytes.
    static constexpr std::size_t kMaxLines = 4096;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    uint64_t sequence = 0;  // 0, 1, 2 ... in input order
    std::string text;
    std::vector<NumberLine> lines;

    void Add(std::string_view number, uint64_t lineNumber, bool cut)
    {
        lines.push_back({text.size(), number.size(), lineNumber, cut});
        text.append(number);
    }

    std::string_view NumberOf(const NumberLine& line) const
    {
        return std::string_view(text).substr(line.begin, line.size);
    }

    bool Full() const { return lines.size() >= kMaxLines || text.size() >= kMaxTextBytes; }
    bool Empty() const { return lines.empty(); }
};

}  // namespace kelvarin::cli
