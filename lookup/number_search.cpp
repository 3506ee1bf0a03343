#include "number_search.h"

#include "gbk_text.h"
#include "system_texts.h"

#include <algorithm>
#include <stdexcept>

namespace kelvarin {
namespace {

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Calls `onMatch` for every entry whose text begins with `prefix`, in table order.
template <typename OnMatch>
void ScanForPrefix(const LocationTable& table, std::string_view prefix, OnMatch&& onMatch)
{
    const int32_t count = table.EntryCount();
    for (int32_t index = 0; index < count; ++index) {
        const std::string_view text = table.EntryTextUnchecked(index);
        if (text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0)
            onMatch(text);
    }
}

}  // namespace

bool IsDigitString(std::string_view text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), IsDecimalDigit);
}

bool IsValidNumber(std::string_view number)
{
    return IsDigitString(number, 11) || IsDigitString(number, 12);
}

std::string_view ShownLocation(std::string_view entryText)
{
    const std::size_t comma = entryText.find(',');
    const std::string_view location =
        comma == std::string_view::npos ? entryText : entryText.substr(comma + 1);
    return location.substr(0, GbkCutLength(location, kMaxLocationBytes));
}

LookupResult SearchLocations(const LocationTable& table, std::string_view number, bool autoAdjust,
                             const LookupOutput& output)
{
    if (!IsValidNumber(number))
        throw std::invalid_argument("the number must be 11 or 12 digits");
    LookupResult result;
    int level = autoAdjust ? static_cast<int>(number.size()) : kLowestPrecisionLevel;
    output.appendLine("");
    output.appendLine(HeadingLine(number));
    output.appendLine("");
    for (; level >= kLowestPrecisionLevel && !result.found; --level) {
        output.showCaption(PrecisionCaption(level));
        result.finalLevel = level;
        ScanForPrefix(table, number.substr(0, static_cast<std::size_t>(level)),
                      [&](std::string_view text) {
                          output.appendLine(ShownLocation(text));
                          result.found = true;
                      });
    }
    if (!result.found)
        output.appendLine(NotFoundLine(number));
    return result;
}

}  // namespace kelvarin
