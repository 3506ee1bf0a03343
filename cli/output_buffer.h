#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Collects output and writes it to a file descriptor in large blocks.
namespace kelvarin::cli {

class OutputBuffer final {
public:
    // What is still collected when the buffer goes is lost: call Flush.
    explicit OutputBuffer(int fd, std::size_t bufferBytes = 1 << 20);

    void Append(std::string_view text)
    {
        if (text.size() > buffer_.size() - used_)
            MakeRoom(text.size());
        text.copy(buffer_.data() + used_, text.size());
        used_ += text.size();
    }

    void Append(char c)
    {
        if (used_ == buffer_.size())
            MakeRoom(1);
        buffer_[used_++] = c;
    }

    // Writes what is collected; throws std::system_error when writing fails.
    void Flush();

private:
    void MakeRoom(std::size_t bytes);

    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace kelvarin::cli
