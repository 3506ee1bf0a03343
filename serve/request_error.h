#pragma once

#include <cstddef>
#include <string>

namespace kelvarin::serve {

// Why a request cannot be answered: the HTTP status and a message for the
// client, in English.
struct RequestError {
    int status = 400;
    std::string message;
};

// The refusal of a request with more than `maxNumbers` numbers.
inline RequestError TooManyNumbers(std::size_t maxNumbers)
{
    return {413, std::string("more than ")
                     .append(std::to_string(maxNumbers))
                     .append(" numbers in one request")};
}

}  // namespace kelvarin::serve
