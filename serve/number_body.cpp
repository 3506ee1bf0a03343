/*
 * Chooses the body's format from its first non-space byte. It then fills numbers with either the
 * JSON reader or the line reader. The vector is cleared first, so it holds only this body's
 * numbers.
 */
#include "number_body.h"

#include "json_string_array.h"
#include "number_text.h"

namespace kelvarin::serve {
namespace {

bool StartsAJsonArray(std::string_view body)
{
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body[first] == '[';
}

// A line counts only if TrimmedNumber leaves something, so blank lines neither add a number nor
// count toward the limit. With maxNumbers 2, the third non-blank line is refused with 413.
std::optional<RequestError> ReadLines(std::string_view body, std::size_t maxNumbers,
                                      std::vector<std::string>& numbers)
{
    while (!body.empty()) {
        const std::size_t lineEnd = body.find('\n');
        const std::string_view number = TrimmedNumber(body.substr(0, lineEnd));
        if (!number.empty()) {
            if (numbers.size() == maxNumbers)
                return TooManyNumbers(maxNumbers);
            numbers.emplace_back(number);
        }
        if (lineEnd == std::string_view::npos)
            break;
        body.remove_prefix(lineEnd + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<RequestError> ReadNumberBody(std::string_view body, std::size_t maxNumbers,
                                           std::vector<std::string>& numbers)
{
    numbers.clear();
    return StartsAJsonArray(body) ? ReadJsonStringArray(body, maxNumbers, numbers)
                                  : ReadLines(body, maxNumbers, numbers);
}

}  // namespace kelvarin::serve
