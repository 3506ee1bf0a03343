#include "chunk_rows.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>
#include <system_error>

namespace kelvarin::cli {
namespace {

void WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::system_error(errno, std::generic_category(), "cannot write the results");
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

}  // namespace

void ChunkRows::WriteOut()
{
    const std::string_view rows = rows_;
    std::size_t written = 0;
    for (const auto& [offset, message] : messages_) {
        WriteAll(rows.substr(written, offset - written));
        written = offset;
        // Unbuffered: on a terminal or pipe shared with the rows, it lands
        // between the rows before and after it.
        std::cerr << message;
    }
    WriteAll(rows.substr(written));
    rows_.clear();
    messages_.clear();
    messageBytes_ = 0;
}

}  // namespace kelvarin::cli
