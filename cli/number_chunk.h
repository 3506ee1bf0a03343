#pragma once

#include "descriptor_io.h"
#include "number_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A chunk of a bulk lookup's input, the unit one worker takes: the whole
// lines of one read, which the worker that read them splits into numbers
// itself; and, once looked up, its rows.
namespace kelvarin::cli {

class OrderedChunks;
class ProgressBar;

struct NumberChunk {
    // What one read asks for, and so about what a chunk holds: large enough
    // that a worker's share is worth its turn at reading, small enough that
    // the rows of the chunks waiting to be written stay a few megabytes.
    static constexpr std::size_t kReadBytes = 64 * 1024;

    uint64_t sequence = 0;  // 0, 1, 2 ... in input order
    LineBlock lines;
};

// What a chunk held, once split.
struct ChunkCounts {
    uint64_t lines = 0;    // blank ones too, for the line numbers of later chunks
    uint64_t numbers = 0;  // lines with a number, and cut lines
};

// The number on `line`: without the blanks around it and, on the input's
// first line, a byte order mark.
inline std::string_view NumberOnLine(std::string_view line, bool firstOfInput)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (firstOfInput && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
    return TrimmedNumber(line);
}

// Calls visit(number, line, cut) for each line of `chunk` that is not
// blank, `line` counted from 0 in the chunk, `cut` true for a line longer
// than the reader takes, given cut (which is never blank: what was cut off
// is not nothing).
template <typename Visit>
ChunkCounts ForEachNumber(const NumberChunk& chunk, Visit&& visit)
{
    const bool startOfInput = chunk.sequence == 0;
    if (chunk.lines.cut) {
        visit(NumberOnLine(chunk.lines.Text(), startOfInput), uint64_t{0}, true);
        return {1, 1};
    }
    ChunkCounts counts;
    for (std::string_view rest = chunk.lines.Text(); !rest.empty(); ++counts.lines) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view number =
            NumberOnLine(rest.substr(0, end), startOfInput && counts.lines == 0);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (number.empty())
            continue;
        ++counts.numbers;
        visit(number, counts.lines, false);
    }
    return counts;
}

// The output of a chunk, collected by its worker and written when the chunks
// before it have been: the rows for standard output and the messages for
// standard error, each message after the rows before it.
class ChunkRows final {
public:
    // What a worker holds before it writes out early, once its turn has
    // come, so that a chunk whose numbers find many entries each holds no
    // more than that.
    static constexpr std::size_t kHeldBytes = 1 << 20;

    // With room for what a worker holds, taken at once: rows that grew by
    // doubling would copy themselves into fresh pages at every step, and a
    // page first touched costs more than the row written into it.
    ChunkRows() { rows_.reserve(kHeldBytes + kHeldBytes / 16); }

    // The rows, appended to in place.
    std::string& Rows() { return rows_; }

    // A message for standard error about line `line` of the chunk (counted
    // from 0), to follow the rows so far: "kelvarin-lookup: line N: " and
    // `text`, with its line end. N is known only when the chunks before are
    // written.
    void AddLineMessage(uint64_t line, std::string text)
    {
        messageBytes_ += text.size();
        messages_.push_back({rows_.size(), line, std::move(text)});
    }

    // Bytes held, rows and messages together; asked after every number.
    std::size_t Bytes() const { return rows_.size() + messageBytes_; }

    // Writes what is held to standard output and standard error in order and
    // empties it, `firstLine` being the input's number for the chunk's first
    // line; throws std::system_error when standard output cannot be written.
    void WriteOut(uint64_t firstLine);

private:
    struct Message {
        std::size_t rowsBefore;
        uint64_t line;
        std::string text;
    };

    std::string rows_;
    std::vector<Message> messages_;
    std::size_t messageBytes_ = 0;
};

// Reads `fd` to its end with the workers of `chunks`, each looking up the
// whole lines of the read it made as soon as it made it, so that a person
// typing numbers, or a pipe fed one at a time, sees each answer. `progress`
// (may be null) follows the reading. Returns when the rows are written.
void ReadIntoChunks(int fd, OrderedChunks& chunks, ProgressBar* progress);

}  // namespace kelvarin::cli
