#include "row_ends.h"

#include "row_writer.h"
#include "shown_location.h"

#include <algorithm>
#include <numeric>

namespace kelvarin::cli {

// A shown location has at most 100 bytes, each at most three in UTF-8 and
// at most six once escaped, so a row end always fits the length bits.
static_assert(kMaxLocationBytes * 3 * 6 + 16 <= 0xFFFF, "a row end must fit its length bits");

RowEnds::RowEnds(const LocationTable& table, Encoding encoding, RowFormat format)
    : table_(table),
      index_(table.Index()),
      shown_(index_.Image().shown),
      encoding_(encoding),
      format_(format),
      places_(shown_ != nullptr ? index_.Image().shownTextsSize
                                : static_cast<std::size_t>(table.EntryCount()),
              kNotMade)
{
}

uint64_t RowEnds::Make(uint32_t key)
{
    if (shown_ == nullptr)
        return MakeForEntry(key);
    // A length byte, then the text.
    const char* const shownText = index_.Image().shownTexts + key;
    return Append(std::string_view(shownText + 1, static_cast<unsigned char>(*shownText)));
}

uint64_t RowEnds::MakeForEntry(uint32_t entry)
{
    const std::string_view location =
        ShownLocation(table_.EntryTextUnchecked(static_cast<int32_t>(entry)));
    const auto found = placeOfLocation_.find(location);
    if (found != placeOfLocation_.end())
        return found->second;
    const uint64_t place = Append(location);
    placeOfLocation_.emplace(locations_.emplace_back(location), place);
    return place;
}

uint64_t RowEnds::Append(std::string_view gbkLocation)
{
    const std::size_t start = text_.size();
    AppendLocationRowEnd(text_, gbkLocation, encoding_, format_);
    return static_cast<uint64_t>(start) << kLengthBits | (text_.size() - start);
}

RowEnds::Keys RowEnds::KeysInTableOrder(const BestMatch& match)
{
    if (shown_ == nullptr)
        return {match.entries.begin(), match.entries.end()};
    // The positions, in the order of their entries, which is table order.
    const IndexRange range = match.positions;
    std::vector<uint32_t>& keys = outOfOrderKeys_;
    keys.resize(range.end - range.begin);
    std::iota(keys.begin(), keys.end(), range.begin);
    const uint32_t* const entries = index_.Image().entries;
    std::sort(keys.begin(), keys.end(),
              [entries](uint32_t a, uint32_t b) { return entries[a] < entries[b]; });
    for (uint32_t& key : keys)
        key = shown_[key] & ~kShownBelowPrevious;
    return {keys.data(), keys.data() + keys.size()};
}

}  // namespace kelvarin::cli
