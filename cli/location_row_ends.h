#pragma once

#include "location_table.h"
#include "options.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The end of a row that found entry e: everything after the level, that is
// the location field and what closes the row. Made the first time the entry
// is written and kept, since converting code page 936 to UTF-8 costs far more
// than copying and a bulk run writes the same entries again and again; the
// entries that share a location share its text, which keeps it in cache.
namespace kelvarin::cli {

// Appends the end of a row that found the code page 936 location `gbkLocation`.
void AppendLocationRowEnd(std::string& out, std::string_view gbkLocation, Encoding encoding,
                          RowFormat format);

class LocationRowEnds final {
public:
    LocationRowEnds(const LocationTable& table, Encoding encoding, RowFormat format);

    // The row end for entry `entry`; the view lasts until the next call.
    std::string_view Of(uint32_t entry)
    {
        // Made on first use: a table whose index has its shown texts seldom
        // needs it, and every job of a bulk run has one.
        if (places_.empty())
            places_.assign(static_cast<std::size_t>(table_.EntryCount()), kNotMade);
        uint64_t place = places_[entry];
        if (place == kNotMade)
            place = places_[entry] = Make(entry);
        return std::string_view(text_).substr(place >> kLengthBits, place & kLengthMask);
    }

private:
    static constexpr uint64_t kNotMade = ~uint64_t{0};
    static constexpr int kLengthBits = 16;
    static constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;

    uint64_t Make(uint32_t entry);

    const LocationTable& table_;
    Encoding encoding_;
    RowFormat format_;
    std::vector<uint64_t> places_;  // per entry: start in text_ << 16 | length, or kNotMade
    // By code page 936 text, viewing a copy in locations_, which never moves
    // its strings: the copies stay together in cache, unlike the table's.
    std::unordered_map<std::string_view, uint64_t> placeOfLocation_;
    std::deque<std::string> locations_;
    std::string text_;
};

}  // namespace kelvarin::cli
