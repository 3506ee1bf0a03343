#include "descriptor_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace kelvarin::cli {

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            return errno;
        if (count > 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

// One byte more than a line may hold: a full buffer without a line break is
// then a line that is longer, not one that may end with the next byte.
LineReader::LineReader(int fd, std::function<void()> beforeRead, std::size_t bufferBytes)
    : fd_(fd), beforeRead_(std::move(beforeRead)), buffer_(bufferBytes + 1)
{
}

bool LineReader::Next(std::string_view& line)
{
    if (skipping_ && !SkipRestOfLine())
        return false;
    for (;;) {
        const char* const first = buffer_.data() + begin_;
        if (const char* const newline = NextNewline()) {
            line = std::string_view(first, static_cast<std::size_t>(newline - first));
            begin_ += line.size() + 1;
            return true;
        }
        if (end_ - begin_ == buffer_.size()) {
            line = std::string_view(first, buffer_.size() - 1);
            begin_ = end_;
            skipping_ = true;
            return true;
        }
        if (!Refill()) {
            line = std::string_view(first, end_ - begin_);
            begin_ = end_;
            return !line.empty();
        }
    }
}

const char* LineReader::NextNewline() const
{
    return static_cast<const char*>(std::memchr(buffer_.data() + begin_, '\n', end_ - begin_));
}

bool LineReader::SkipRestOfLine()
{
    for (;;) {
        if (const char* const newline = NextNewline()) {
            begin_ = static_cast<std::size_t>(newline - buffer_.data()) + 1;
            skipping_ = false;
            return true;
        }
        begin_ = end_;
        if (!Refill())
            return false;
    }
}

// Moves the unfinished line to the front and reads more; false when the
// input has ended.
bool LineReader::Refill()
{
    if (atEnd_)
        return false;
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (beforeRead_)
        beforeRead_();
    ssize_t count = 0;
    do {
        count = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the numbers");
    atEnd_ = count == 0;
    end_ += static_cast<std::size_t>(count);
    bytesRead_ += static_cast<uint64_t>(count);
    return true;
}

}  // namespace kelvarin::cli
