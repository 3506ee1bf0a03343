#include "number_search.h"

#include "ascii_digits.h"
#include "gbk_text.h"
#include "system_texts.h"

#include <stdexcept>

namespace kelvarin {
namespace {

static_assert(kLowestPrecisionLevel == kShortestIndexedPrefix && kLongestIndexedPrefix == 12,
              "the index must cover every precision level");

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

void CheckNumber(std::string_view number)
{
    if (!IsValidNumber(number))
        throw std::invalid_argument("the number must be 11 or 12 digits");
}

int StartLevel(std::string_view number, bool autoAdjust)
{
    return autoAdjust ? static_cast<int>(number.size()) : kLowestPrecisionLevel;
}

// The digits that a level compares: the number's first `level`.
std::string_view LevelPrefix(std::string_view number, int level)
{
    return number.substr(0, static_cast<std::size_t>(level));
}

void AppendHeading(std::string_view number, const LookupOutput& output)
{
    output.appendLine("");
    output.appendLine(HeadingLine(number));
    output.appendLine("");
}

}  // namespace

bool IsDigitString(std::string_view text, std::size_t length)
{
    return text.size() == length && AreAllAsciiDigits(text);
}

bool IsValidNumber(std::string_view number)
{
    return (number.size() == 11 || number.size() == 12) && AreAllAsciiDigits(number);
}

std::string_view ShownLocation(std::string_view entryText)
{
    const std::size_t comma = entryText.find(',');
    const std::string_view location =
        comma == std::string_view::npos ? entryText : entryText.substr(comma + 1);
    // Shorter than the limit, nothing is cut; at the limit a lone lead byte at the end is.
    if (location.size() < kMaxLocationBytes)
        return location;
    return location.substr(0, GbkCutLength(location, kMaxLocationBytes));
}

BestMatch FindBestMatch(const LocationTable& table, std::string_view number, bool autoAdjust,
                        std::vector<uint32_t>& scratch)
{
    CheckNumber(number);
    BestMatch match;
    match.startLevel = StartLevel(number, autoAdjust);
    const PrefixIndex& index = table.Index();
    const LongestMatch longest = index.FindLongestPrefix(LevelPrefix(number, match.startLevel));
    if (longest.length == 0)
        return match;
    match.level = longest.length;
    match.entries = index.EntriesInTableOrder(longest.range, scratch);
    return match;
}

LookupResult SearchLocations(const LocationTable& table, std::string_view number, bool autoAdjust,
                             const LookupOutput& output)
{
    std::vector<uint32_t> scratch;
    const BestMatch match = FindBestMatch(table, number, autoAdjust, scratch);
    AppendHeading(number, output);
    for (int level = match.startLevel; level >= match.level; --level)
        output.showCaption(PrecisionCaption(level));
    for (const uint32_t entry : match.entries)
        output.appendLine(ShownLocation(table.EntryTextUnchecked(static_cast<int32_t>(entry))));
    if (!match.Found())
        output.appendLine(NotFoundLine(number));
    return {match.level, match.Found()};
}

LookupResult SearchLocationsLinear(const LocationTable& table, std::string_view number,
                                   bool autoAdjust, const LookupOutput& output)
{
    CheckNumber(number);
    LookupResult result;
    AppendHeading(number, output);
    int level = StartLevel(number, autoAdjust);
    for (; level >= kLowestPrecisionLevel && !result.found; --level) {
        output.showCaption(PrecisionCaption(level));
        result.finalLevel = level;
        ScanForPrefix(table, LevelPrefix(number, level), [&](std::string_view text) {
            output.appendLine(ShownLocation(text));
            result.found = true;
        });
    }
    if (!result.found)
        output.appendLine(NotFoundLine(number));
    return result;
}

}  // namespace kelvarin
