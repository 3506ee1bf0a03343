#pragma once

#include "location_table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Finds the entries whose text begins with a run of digits without reading
// the whole table. Every entry that begins with at least 6 digits gets a key
// made of its first (at most 12) digits; the keys sort like those digit
// strings, so the entries beginning with a given run of digits form one
// contiguous run of positions, found through a directory on the first digits
// and a search of the few keys that share them.
namespace kelvarin {

inline constexpr int kShortestIndexedPrefix = 6;
inline constexpr int kLongestIndexedPrefix = 12;

// The directory has a slot for every run of its first 1 to 6 digits: as many
// digits as it takes for about one slot per key, so that a slot holds a few
// keys and its memory follows the table's size (4 MB at most).
inline constexpr int kLongestDirectoryDigits = kShortestIndexedPrefix;

// The directory's digit count for an index of `keyCount` keys (0: none).
int DirectoryDigitsFor(int64_t keyCount);

// The directory's slot count for `digits` digits: 10^digits + 1.
std::size_t DirectorySize(int digits);

// The index as the build stores it: `keys[p]` ascending, with `entries[p]`
// the entry that key belongs to (ascending among equal keys). The keys that
// begin with the `directoryDigits` digits d (as a number) are at positions
// directory[d] to directory[d + 1], so that a search starts on that short
// run without a search; without a directory it starts on all the keys.
//
// `shown[p]` is where the location shown for entries[p] starts in
// `shownTexts`: a length byte, then the text, each distinct text once, so
// that the few thousand places a table names stay in cache. Its top bit is
// set when entries[p] is below entries[p - 1], so that a run of positions
// known to be in table order needs no look at the entries. Both are null
// when the table names too many distinct places for them to stay in cache.
struct PrefixIndexImage {
    const uint64_t* keys = nullptr;
    const uint32_t* entries = nullptr;
    int32_t count = 0;
    const uint32_t* directory = nullptr;  // DirectorySize(directoryDigits) slots
    int32_t directoryDigits = 0;
    const uint32_t* shown = nullptr;
    const char* shownTexts = nullptr;
    uint32_t shownTextsSize = 0;
};

inline constexpr uint32_t kShownBelowPrevious = uint32_t{1} << 31;

// Positions [begin, end) in the index.
struct IndexRange {
    uint32_t begin = 0;
    uint32_t end = 0;

    bool Empty() const { return begin == end; }
};

class PrefixIndex final {
public:
    PrefixIndex();

    // Reads every entry of the table once and sorts the keys.
    static PrefixIndex Build(const TableImage& table);

    // The same with a directory on `directoryDigits` digits (0 to 6; 0: none)
    // whatever the table's size, for tests that compare the searches.
    static PrefixIndex Build(const TableImage& table, int directoryDigits);

    // Uses an index laid out by the build without copying it; the image must
    // outlive the index.
    static PrefixIndex FromImage(const PrefixIndexImage& image);

    const PrefixIndexImage& Image() const { return image_; }

    // The longest of the prefixes of `digits` (6 to 12 ASCII digits), from 6
    // digits up, that entries begin with. Keys sort like their digit strings,
    // so the key sharing the most leading digits with `digits` is one of the
    // two around the place where `digits` would go: one search finds both.
    // Returns the length (0 when not even 6 digits match) and writes the
    // positions of those entries to `range`: a returned pair of 32-bit
    // positions makes the compiler put them together through memory, which
    // stalls the search's callers.
    int FindLongestPrefix(std::string_view digits, IndexRange& range) const;

    // The entries at the positions of `range`, in table order: a view into
    // the index when they already are, else sorted into `scratch`.
    std::span<const uint32_t> EntriesInTableOrder(IndexRange range,
                                                  std::vector<uint32_t>& scratch) const;

    // True when the index has shown texts and the entries at the positions
    // of `range` are in table order, so that ShownText lists them.
    bool ShowsInTableOrder(IndexRange range) const
    {
        if (image_.shown == nullptr)
            return false;
        for (uint32_t position = range.begin + 1; position < range.end; ++position)
            if (image_.shown[position] & kShownBelowPrevious)
                return false;
        return true;
    }

    // The location shown for the entry at `position` (ShownLocation of its text).
    std::string_view ShownText(uint32_t position) const
    {
        const char* const text =
            image_.shownTexts + (image_.shown[position] & ~kShownBelowPrevious);
        return {text + 1, static_cast<unsigned char>(*text)};
    }

private:
    // The positions of the keys that begin with the first 6 digits of `key`,
    // whose value is `sixDigitValue`.
    IndexRange SixDigitRange(uint64_t key, uint64_t sixDigitValue) const;
    // The positions within `within` of the keys that begin with the first
    // `length` digits of `key`.
    IndexRange Narrow(uint64_t key, std::size_t length, IndexRange within) const;

    struct Storage;
    explicit PrefixIndex(std::shared_ptr<const Storage> storage);
    static std::shared_ptr<Storage> SortedKeys(const TableImage& table);
    static PrefixIndex Completed(const TableImage& table, std::shared_ptr<Storage> storage,
                                 int directoryDigits);

    std::shared_ptr<const Storage> storage_;
    PrefixIndexImage image_;
};

}  // namespace kelvarin
