#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A chunk of a bulk lookup's input, the unit one worker takes: its numbers,
// copied out of the reader's buffer so that the reader can go on, and, once
// looked up, its rows.
namespace kelvarin::cli {

class OrderedChunks;
class ProgressBar;

// Where the number of one input line lies in its chunk's text.
struct ChunkLine {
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
    std::vector<ChunkLine> lines;

    void Add(std::string_view number, uint64_t lineNumber, bool cut)
    {
        lines.push_back({text.size(), number.size(), lineNumber, cut});
        text.append(number);
    }

    std::string_view NumberOf(const ChunkLine& line) const
    {
        return std::string_view(text).substr(line.begin, line.size);
    }

    bool Full() const { return lines.size() >= kMaxLines || text.size() >= kMaxTextBytes; }
    bool Empty() const { return lines.empty(); }
};

// The output of a chunk, collected by its worker and written when the chunks
// before it have been: the rows for standard output and the messages for
// standard error, each message after the rows before it.
class ChunkRows final {
public:
    // The rows, appended to in place.
    std::string& Rows() { return rows_; }

    // A message for standard error (with its line end) that follows the rows so far.
    void AddMessage(std::string message)
    {
        messageBytes_ += message.size();
        messages_.emplace_back(rows_.size(), std::move(message));
    }

    // Bytes held, rows and messages together; asked after every number.
    std::size_t Bytes() const { return rows_.size() + messageBytes_; }

    // Writes what is held to standard output and standard error in order and
    // empties it; throws std::system_error when standard output cannot be written.
    void WriteOut();

private:
    std::string rows_;
    std::vector<std::pair<std::size_t, std::string>> messages_;  // at rows_ offset
    std::size_t messageBytes_ = 0;
};

// The number on a line of input: without the spaces, tabs and carriage
// returns around it.
std::string_view TrimNumberLine(std::string_view line);

// Reads `fd` to its end and hands its numbers to `chunks`: without a byte
// order mark at the start, blank lines and the blanks around a number, and a
// line too long for the reader marked cut. The chunk being filled goes before
// each read, which may wait, so that a person typing numbers, or a pipe fed
// one at a time, sees each answer. `progress` (may be null) follows the
// reading. Returns how many numbers (and cut lines) there were.
uint64_t ReadIntoChunks(int fd, OrderedChunks& chunks, ProgressBar* progress);

}  // namespace kelvarin::cli
