#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// Why a list of numbers could not be read: a sentence for the user's box, in
// Chinese, and the detail for logs and tests, in English (what()).
namespace kelvarin::bulk {

class BulkInputError : public std::runtime_error {
public:
    BulkInputError(std::string message, const std::string& detail)
        : std::runtime_error(detail), message_(std::move(message))
    {
    }

    // UTF-8, for the box.
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

}  // namespace kelvarin::bulk
