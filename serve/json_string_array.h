#pragma once

#include "request_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::serve {

// Reads `text` as a JSON array of strings (RFC 8259, white space allowed
// around its parts) and appends each string, unescaped, to `items`; a \u
// escape becomes UTF-8, a surrogate pair one character. Other bytes are
// taken as they are: a number that is not UTF-8 is answered as invalid, not
// refused. Refuses (status 400, naming the byte offset) text that is not
// such an array, a lone surrogate among them, and (status 413) more than
// `maxItems` strings.
std::optional<RequestError> ReadJsonStringArray(std::string_view text, std::size_t maxItems,
                                                std::vector<std::string>& items);

}  // namespace kelvarin::serve
