#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Reading and writing file descriptors without stdio's buffers: blocks of
// whole lines in, bytes out in full.
namespace kelvarin::cli {

// Writes every byte of `bytes` to `fd`, again after a signal or a short
// write; returns 0, or the errno of the write that failed.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Whole lines of an input, read as one block, for whoever splits them.
struct LineBlock {
    std::vector<char> room;  // kept from block to block: no page is faulted in again
    std::size_t size = 0;    // bytes of lines at the start of `room`
    bool cut = false;        // one line longer than the reader takes, cut to that

    std::string_view Text() const { return std::string_view(room.data(), size); }
};

// Reads a file descriptor in blocks of whole lines, so that several threads
// can each split a block of their own: a block ends with a '\n' (the last of
// the input may not), and a line longer than `longestLine` comes alone in a
// block, cut to that length and said to be, the rest of it read past.
// Memory stays the same however many lines come and however long they are.
// A number is a few bytes, so nothing that could be one is cut.
class LineBlockReader final {
public:
    explicit LineBlockReader(int fd, std::size_t readBytes = 64 * 1024,
                             std::size_t longestLine = 1 << 20);

    // Fills `block`, reusing its room, with the whole lines of the next read
    // that brings a line end (reads that bring none go on the line); false at
    // the end of the input. Throws std::system_error on a read error.
    bool Next(LineBlock& block);

    // Bytes read from the descriptor so far.
    uint64_t BytesRead() const { return bytesRead_; }

private:
    // Reads into `block` after its `size` bytes; the count, 0 at the end.
    std::size_t Read(LineBlock& block);
    // Drops the rest of a cut line from the `count` bytes just read after
    // the block's `size`; returns how many of them are left, moved there.
    std::size_t SkipRestOfCutLine(LineBlock& block, std::size_t count);
    // Ends `block` at its last '\n' among the `count` bytes just read, keeping
    // what follows for the next block; false when they hold none.
    bool EndAtLastLineEnd(LineBlock& block, std::size_t count);
    // A block full without a line end holds one line: room for more of it,
    // or, beyond `longestLine_`, the line cut.
    bool GrowOrCut(LineBlock& block);

    int fd_;
    std::size_t readBytes_;
    std::size_t longestLine_;
    std::vector<char> rest_;  // the unfinished line after the last block's end
    bool skipping_ = false;   // reading past a cut line
    bool atEnd_ = false;
    uint64_t bytesRead_ = 0;
};

}  // namespace kelvarin::cli
