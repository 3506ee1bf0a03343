#include "number_search.h"

#include "ascii_digits.h"
#include "system_texts.h"

#include <array>
#include <cstring>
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
        const std::string_view text = table.EntryText(index);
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

// A line of fixed text around a number, put together on the stack: a bulk
// run searches millions of numbers, and a heap allocation for each of their
// lines would cost about as much as the search.
class NumberLine final {
public:
    NumberLine(std::string_view before, std::string_view number, std::string_view after = {})
        : size_(before.size() + number.size() + after.size())
    {
        // The fixed texts are a few characters and the number at most 12 digits.
        if (before.size() > kLongestPart || number.size() > kLongestPart ||
            after.size() > kLongestPart)
            throw std::length_error("a result line outgrew its buffer");
        char* const end = CopyShort(before, text_.data());
        CopyShort(after, CopyShort(number, end));
    }

    std::string_view Text() const { return {text_.data(), size_}; }

private:
    static constexpr std::size_t kLongestPart = 32;

    // Copies at most 32 bytes as two fixed-size copies that may overlap,
    // which the compiler makes into a few moves instead of a call.
    static char* CopyShort(std::string_view part, char* to)
    {
        const char* const from = part.data();
        const std::size_t size = part.size();
        if (size >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        }
        return to + size;
    }

    std::size_t size_;
    std::array<char, 3 * kLongestPart> text_;
};

void AppendHeading(std::string_view number, const LookupOutput& output)
{
    output.appendLine("");
    output.appendLine(NumberLine(HeadingBeforeNumber(), number).Text());
    output.appendLine("");
}

void AppendNotFound(std::string_view number, const LookupOutput& output)
{
    output.appendLine(NumberLine(NotFoundBeforeNumber(), number, NotFoundAfterNumber()).Text());
}

// The shown locations of the entries at the index positions `range`, in
// table order: read from the index's shown texts, which are in cache, unless
// the entries must be sorted first.
void AppendLocations(const LocationTable& table, IndexRange range, const LookupOutput& output)
{
    const PrefixIndex& index = table.Index();
    if (index.ShowsInTableOrder(range)) {
        for (uint32_t position = range.begin; position < range.end; ++position)
            output.appendLine(index.ShownText(position));
        return;
    }
    std::vector<uint32_t> scratch;
    for (const uint32_t entry : index.EntriesInTableOrder(range, scratch))
        output.appendLine(ShownLocation(table.EntryText(static_cast<int32_t>(entry))));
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

BestMatch FindBestMatch(const LocationTable& table, std::string_view number, bool autoAdjust,
                        std::vector<uint32_t>& scratch)
{
    CheckNumber(number);
    BestMatch match;
    match.startLevel = StartLevel(number, autoAdjust);
    const PrefixIndex& index = table.Index();
    const int length =
        index.FindLongestPrefix(LevelPrefix(number, match.startLevel), match.positions);
    if (length == 0)
        return match;
    match.level = length;
    match.entries = index.EntriesInTableOrder(match.positions, scratch);
    return match;
}

LookupResult SearchLocations(const LocationTable& table, std::string_view number, bool autoAdjust,
                             const LookupOutput& output)
{
    CheckNumber(number);
    const int startLevel = StartLevel(number, autoAdjust);
    IndexRange range;
    const int length = table.Index().FindLongestPrefix(LevelPrefix(number, startLevel), range);
    const bool found = length > 0;
    const int finalLevel = found ? length : kLowestPrecisionLevel;
    AppendHeading(number, output);
    const auto& captions = PrecisionCaptions();
    for (int level = startLevel; level >= finalLevel; --level)
        output.showCaption(captions[static_cast<std::size_t>(level - kLowestPrecisionLevel)]);
    if (found)
        AppendLocations(table, range, output);
    else
        AppendNotFound(number, output);
    return {finalLevel, found};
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
