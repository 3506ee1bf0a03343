#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Reads a file descriptor line by line through one buffer, so that memory
// stays the same however many lines come and however long they are: a line
// longer than `bufferBytes` is given cut to that size and said to be, the
// rest of it read past. A number is a few bytes, so nothing that could be one
// is cut.
namespace kelvarin::cli {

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
