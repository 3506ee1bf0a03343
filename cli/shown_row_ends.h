#pragma once

#include "options.h"
#include "prefix_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The row end (see location_row_ends.h) of each distinct location the
// table's index holds among its shown texts, made once before a bulk run's
// jobs start and then only read, by all of them: a few thousand texts in
// cache instead of a cache for every entry in every job.
namespace kelvarin::cli {

class ShownRowEnds final {
public:
    ShownRowEnds(const PrefixIndex& index, Encoding encoding, RowFormat format);

    // True when the entries at the index positions `range` are in table
    // order and the index has their shown texts, so that At serves them.
    bool Cover(IndexRange range) const { return index_.ShowsInTableOrder(range); }

    // The row end for the entry at index position `position`.
    std::string_view At(uint32_t position) const
    {
        const uint64_t place = places_[index_.Image().shown[position] & ~kShownBelowPrevious];
        return std::string_view(text_).substr(place >> kLengthBits, place & kLengthMask);
    }

private:
    static constexpr int kLengthBits = 16;
    static constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;

    const PrefixIndex& index_;
    std::vector<uint64_t> places_;  // by the shown text's start: row end start << 16 | length
    std::string text_;
};

}  // namespace kelvarin::cli
