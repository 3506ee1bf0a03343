#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Reads a file descriptor line by line through one buffer, so that memory
// stays the same however many lines come (it grows only for a line longer
// than the buffer).
namespace kelvarin::cli {

class LineReader final {
public:
    // `beforeRead` runs before each read from the descriptor, which may wait.
    explicit LineReader(int fd, std::function<void()> beforeRead = {},
                        std::size_t bufferBytes = 1 << 20);

    // The next line without its '\n'; false at the end of the input. The
    // view lasts until the next call. Throws std::system_error on a read error.
    bool Next(std::string_view& line);

    // Bytes read from the descriptor so far.
    uint64_t BytesRead() const { return bytesRead_; }

private:
    bool Refill();

    int fd_;
    std::function<void()> beforeRead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    uint64_t bytesRead_ = 0;
};

}  // namespace kelvarin::cli
