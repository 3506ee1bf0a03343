#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The output of a chunk of a bulk lookup, collected by its worker and written
// when the chunks before it have been: the rows for standard output and the
// messages for standard error, each message after the rows before it.
namespace kelvarin::cli {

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

}  // namespace kelvarin::cli
