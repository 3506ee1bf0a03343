#include "descriptor_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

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

LineBlockReader::LineBlockReader(int fd, std::size_t readBytes, std::size_t longestLine)
    : fd_(fd), readBytes_(readBytes), longestLine_(longestLine)
{
}

bool LineBlockReader::Next(LineBlock& block)
{
    block.size = 0;
    block.cut = false;
    // The same room read into again, unless the unfinished line takes half
    // of it: grown for every few bytes carried over, it would be new pages.
    const std::size_t wanted = std::max(readBytes_, std::min(2 * rest_.size(), longestLine_ + 1));
    if (block.room.size() < wanted)
        block.room.resize(wanted);
    // memcpy must not be given the null data() of an empty vector.
    if (!rest_.empty())
        std::memcpy(block.room.data(), rest_.data(), rest_.size());
    block.size = rest_.size();
    rest_.clear();
    // From here on the block holds the start of one line and no line end.
    for (;;) {
        if (GrowOrCut(block))
            return true;
        std::size_t count = Read(block);
        if (count == 0)
            return block.size > 0;
        if (skipping_) {
            count = SkipRestOfCutLine(block, count);
            if (count == 0)
                continue;
        }
        if (EndAtLastLineEnd(block, count))
            return true;
        block.size += count;
    }
}

// A line and one byte more is all the room a line gets: that byte tells a
// line that is longer from one that may end with the next byte.
bool LineBlockReader::GrowOrCut(LineBlock& block)
{
    if (block.size > longestLine_) {
        block.size = longestLine_;
        block.cut = true;
        skipping_ = true;
        return true;
    }
    if (block.size == block.room.size())
        block.room.resize(std::min(2 * block.room.size(), longestLine_ + 1));
    return false;
}

std::size_t LineBlockReader::Read(LineBlock& block)
{
    if (atEnd_)
        return 0;
    char* const at = block.room.data() + block.size;
    const std::size_t most = std::min(block.room.size(), longestLine_ + 1) - block.size;
    ssize_t count = 0;
    do {
        count = ::read(fd_, at, most);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throw std::system_error(errno, std::generic_category(), "cannot read the numbers");
    atEnd_ = count == 0;
    bytesRead_ += static_cast<uint64_t>(count);
    return static_cast<std::size_t>(count);
}

std::size_t LineBlockReader::SkipRestOfCutLine(LineBlock& block, std::size_t count)
{
    char* const read = block.room.data() + block.size;
    const auto* const end = static_cast<const char*>(std::memchr(read, '\n', count));
    if (end == nullptr)
        return 0;
    skipping_ = false;
    const std::size_t left = count - static_cast<std::size_t>(end + 1 - read);
    std::memmove(read, end + 1, left);
    return left;
}

bool LineBlockReader::EndAtLastLineEnd(LineBlock& block, std::size_t count)
{
    const char* const read = block.room.data() + block.size;
    const auto* const last = static_cast<const char*>(::memrchr(read, '\n', count));
    if (last == nullptr)
        return false;
    rest_.assign(last + 1, read + count);
    block.size = static_cast<std::size_t>(last + 1 - block.room.data());
    return true;
}

}  // namespace kelvarin::cli
