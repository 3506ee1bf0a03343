/*
 * Collects bytes in a vector and calls ::write only on Flush or when an append would not fit, so
 * most appends only copy.
 */
#include "output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kelvarin::cli {

OutputBuffer::OutputBuffer(int fd, std::size_t bufferBytes) : fd_(fd), buffer_(bufferBytes) {}

void OutputBuffer::Flush()
{
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop resumes where it stopped and retries
    // interrupted calls.
    while (written < used_) {
        const ssize_t count = ::write(fd_, buffer_.data() + written, used_ - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::system_error(errno, std::generic_category(), "cannot write the results");
        written += static_cast<std::size_t>(count);
    }
    used_ = 0;
}

void OutputBuffer::MakeRoom(std::size_t bytes)
{
    Flush();
    if (bytes > buffer_.size())
        buffer_.resize(bytes);
}

}  // namespace kelvarin::cli
