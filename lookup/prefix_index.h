#pragma once

#include "location_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Finds the entries whose text begins with a run of digits without reading
// the whole table. Every entry that begins with at least 6 digits gets a key
// made of its first (at most 12) digits; the keys sort like those digit
// strings, so the entries beginning with a given run of digits form one
// contiguous run of positions, found by binary search.
namespace kelvarin {

inline constexpr int kShortestIndexedPrefix = 6;
inline constexpr int kLongestIndexedPrefix = 12;

// The directory has a slot for every run of this many first digits.
inline constexpr int kDirectoryDigits = 5;
inline constexpr std::size_t kDirectorySize = 100000 + 1;

// The index as the build stores it: `keys[p]` ascending, with `entries[p]`
// the entry that key belongs to (ascending among equal keys). The keys that
// begin with the 5 digits d (as a number) are at positions directory[d] to
// directory[d + 1], so that a search starts on that short run; without a
// directory it starts on all the keys.
struct PrefixIndexImage {
    const uint64_t* keys = nullptr;
    const uint32_t* entries = nullptr;
    int32_t count = 0;
    const uint32_t* directory = nullptr;  // kDirectorySize slots
};

// Positions [begin, end) in the index.
struct IndexRange {
    uint32_t begin = 0;
    uint32_t end = 0;

    bool Empty() const { return begin == end; }
};

// The longest prefix of some digits that entries begin with: its length
// (0 when not even 6 digits match) and the positions of those entries.
struct LongestMatch {
    int length = 0;
    IndexRange range;
};

// Entry indexes in ascending order, viewed in place.
struct EntrySpan {
    const uint32_t* first = nullptr;
    std::size_t size = 0;

    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return first + size; }
};

class PrefixIndex final {
public:
    PrefixIndex();

    // Reads every entry of the table once and sorts the keys.
    static PrefixIndex Build(const TableImage& table);

    // Uses an index laid out by the build without copying it; the image must
    // outlive the index.
    static PrefixIndex FromImage(const PrefixIndexImage& image);

    const PrefixIndexImage& Image() const { return image_; }

    // The positions of the entries whose text begins with `digits`, which
    // must be 6 to 12 ASCII digits.
    IndexRange Find(std::string_view digits) const;

    // The longest of the prefixes of `digits` (6 to 12 ASCII digits), from 6
    // digits up, that entries begin with. Each prefix's entries lie among the
    // previous one's, so every search after the first is over a short range.
    LongestMatch FindLongestPrefix(std::string_view digits) const;

    // The entries at the positions of `range`, in table order: a view into
    // the index when they already are, else sorted into `scratch`.
    EntrySpan EntriesInTableOrder(IndexRange range, std::vector<uint32_t>& scratch) const;

private:
    IndexRange DirectoryRange(uint64_t sixDigitValue) const;
    IndexRange Narrow(uint64_t prefixValue, std::size_t length, IndexRange within) const;

    struct Storage;
    explicit PrefixIndex(std::shared_ptr<const Storage> storage);

    std::shared_ptr<const Storage> storage_;
    PrefixIndexImage image_;
};

}  // namespace kelvarin
