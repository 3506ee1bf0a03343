#pragma once

#include "location_table.h"
#include "number_search.h"
#include "options.h"
#include "prefix_index.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The row ends (see AppendLocationRowEnd) of the locations a bulk lookup
// finds, each made the first time it is written and kept, since converting
// code page 936 to UTF-8 costs far more than copying and a bulk run writes
// the same locations again and again. Every job has its own, so that making
// one takes no lock.
namespace kelvarin::cli {

class RowEnds final {
public:
    RowEnds(const LocationTable& table, Encoding encoding, RowFormat format);

    // Calls `write` with the row end of each entry of `match`, in table
    // order; a view lasts until `write` returns.
    template <typename Write>
    void ForEach(const BestMatch& match, Write&& write)
    {
        // Inline, only the common case: shown texts in table order.
        const IndexRange range = match.positions;
        if (index_.ShowsInTableOrder(range)) {
            for (uint32_t position = range.begin; position < range.end; ++position)
                write(Of(shown_[position] & ~kShownBelowPrevious));
            return;
        }
        for (const uint32_t key : KeysInTableOrder(match))
            write(Of(key));
    }

private:
    static constexpr uint64_t kNotMade = ~uint64_t{0};
    static constexpr int kLengthBits = 16;
    static constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;

    // The row end for `key`: where its shown text starts when the index has
    // them, else the entry.
    std::string_view Of(uint32_t key)
    {
        uint64_t place = places_[key];
        if (place == kNotMade)
            place = places_[key] = Make(key);
        return std::string_view(text_).substr(place >> kLengthBits, place & kLengthMask);
    }

    // Keys viewed in place.
    struct Keys {
        const uint32_t* first;
        const uint32_t* last;

        const uint32_t* begin() const { return first; }
        const uint32_t* end() const { return last; }
    };

    // The keys of the entries of `match` in table order, when the index has
    // no shown texts or has them out of that order.
    Keys KeysInTableOrder(const BestMatch& match);
    uint64_t Make(uint32_t key);
    uint64_t MakeForEntry(uint32_t entry);
    uint64_t Append(std::string_view gbkLocation);

    const LocationTable& table_;
    const PrefixIndex& index_;
    // The index's shown texts, or null. With them, the keys are the few
    // thousand places a table names, which stay in cache, not its entries.
    const uint32_t* shown_;
    Encoding encoding_;
    RowFormat format_;
    std::vector<uint64_t> places_;  // per key: start in text_ << 16 | length, or kNotMade
    std::string text_;
    // Without shown texts: by code page 936 text, viewing a copy in
    // locations_, which never moves its strings, so that the entries that
    // share a location share its row end. The copies stay together in
    // cache, unlike the table's.
    std::unordered_map<std::string_view, uint64_t> placeOfLocation_;
    std::deque<std::string> locations_;
    std::vector<uint32_t> outOfOrderKeys_;
};

}  // namespace kelvarin::cli
