#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Reading and writing file descriptors without stdio's buffers: lines in
// through one buffer of a set size, bytes out in full.
namespace kelvarin::cli {

// Writes every byte of `bytes` to `fd`, again after a signal or a short
// write; returns 0, or the errno of the write that failed.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Reads a file descriptor line by line through one buffer, so that memory
// stays the same however many lines come and however long they are: a line
// longer than `bufferBytes` is given cut to that size and said to be, the
// rest of it read past. A number is a few bytes, so nothing that could be one
// is cut.
class LineReader final {
public:
    // `beforeRead` runs before each read from the descriptor, which may wait.
    explicit LineReader(int fd, std::function<void()> beforeRead = {},
                        std::size_t bufferBytes = 1 << 20);

    // The next line without its '\n'; false at the end of the input. The
    // view lasts until the next call. Throws std::system_error on a read error.
    bool Next(std::string_view& line);

    // True when the line last given was longer than `bufferBytes` and given cut.
    bool LastLineCut() const { return skipping_; }

    // Bytes read from the descriptor so far.
    uint64_t BytesRead() const { return bytesRead_; }

private:
    bool Refill();
    // The first '\n' of the unread part of the buffer, or null.
    const char* NextNewline() const;
    // Reads past the rest of a line that was given cut; false at the end.
    bool SkipRestOfLine();

    int fd_;
    std::function<void()> beforeRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool skipping_ = false;
    uint64_t bytesRead_ = 0;
};

}  // namespace kelvarin::cli
