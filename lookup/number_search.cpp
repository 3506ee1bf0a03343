#include "number_search.h"

#include "gbk_text.h"
#include "system_texts.h"

#include <algorithm>
#include <stdexcept>

namespace kelvarin {
namespace {

static_assert(kLowestPrecisionLevel == kShortestIndexedPrefix &&
                  kLongestIndexedPrefix == 12,
              "the index must cover every precision level");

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

BestMatch FindBestMatch(const LocationTable& table, std::string_view number, bool autoAdjust,
                        std::vector<uint32_t>& scratch)
{
    CheckNumber(number);
    BestMatch match;
    match.startLevel = StartLevel(number, autoAdjust);
    const PrefixIndex& index = table.Index();
    // Each level's matches lie within the previous level's, so every search
    // after the first is over a short range.
    IndexRange range = index.Find(LevelPrefix(number, kLowestPrecisionLevel));
    if (range.Empty())
        return match;
    for (int level = kLowestPrecisionLevel + 1; level <= match.startLevel; ++level) {
        const IndexRange longer = index.FindWithin(LevelPrefix(number, level), range);
        if (longer.Empty())
            break;
        range = longer;
        match.level = level;
    }
    match.entries = index.EntriesInTableOrder(range, scratch);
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
        ScanForPrefix(table, LevelPrefix(number, level),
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
