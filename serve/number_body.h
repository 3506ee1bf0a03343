#pragma once

#include "request_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::serve {

// Reads the numbers of a POST /v1/lookup body into `numbers`, in order. A body
// whose first character after white space is '[' is a JSON array of strings
// (see ReadJsonStringArray), each string a number, blank ones included. Any
// other body has a number a line: LF or CR LF line ends, spaces, tabs and
// carriage returns around a number ignored, blank lines skipped, as
// kelvarin-lookup --batch reads them. More than `maxNumbers` is refused
// with status 413.
std::optional<RequestError> ReadNumberBody(std::string_view body, std::size_t maxNumbers,
                                           std::vector<std::string>& numbers);

}  // namespace kelvarin::serve
