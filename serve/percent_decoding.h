#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text of a request target taken out of its percent-encoding.
namespace kelvarin::serve {

// What a '+' stands for: itself in a path, a space in a query, as HTML
// forms write one.
enum class PlusSign { Literal, Space };

// `encoded` with each "%XY" replaced by the byte it stands for (any byte, NUL
// among them). Empty when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> PercentDecoded(std::string_view encoded, PlusSign plus);

}  // namespace kelvarin::serve
