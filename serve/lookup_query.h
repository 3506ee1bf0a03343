#pragma once

#include "request_error.h"

#include <optional>
#include <string>
#include <string_view>

// The query of GET /v1/lookup?number=TEXT[&lenient=1][&auto_adjust=0], and of
// POST /v1/lookup, which takes the two options only.
namespace kelvarin::serve {

struct LookupOptions {
    bool lenient = false;    // numbers as people write them
    bool autoAdjust = true;  // start at the number's length, not at 6 digits
};

struct LookupQuery {
    std::optional<std::string> number;  // decoded; any bytes
    LookupOptions options;
};

// Reads the part of a request target after '?': "name=value" pairs joined by
// '&', percent-encoded, '+' a space. A pair without '=' has an empty value,
// an empty pair is skipped, and a name this service does not know is
// ignored, so that a cache-busting parameter does no harm. A known name given
// twice, a flag other than 0, 1, false or true, or broken percent-encoding is
// refused (status 400).
std::optional<RequestError> ReadLookupQuery(std::string_view query, LookupQuery& read);

}  // namespace kelvarin::serve
