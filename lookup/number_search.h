#pragma once

#include "location_table.h"
#include "prefix_index.h"
#include "shown_location.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// The window-free part of the Run command: check a number and search the
// location table at ever lower precision.
namespace kelvarin {

inline constexpr int kLowestPrecisionLevel = 6;

// True when `text` has exactly `length` characters, each a digit 0 to 9.
bool IsDigitString(std::string_view text, std::size_t length);

// A number the search accepts: exactly 11 or exactly 12 digits.
bool IsValidNumber(std::string_view number);

// What the search hands to its caller, all in code page 936.
struct LookupOutput {
    std::function<void(std::string_view line)> appendLine;
    std::function<void(std::string_view caption)> showCaption;
};

struct LookupResult {
    int finalLevel = kLowestPrecisionLevel;  // the level whose caption remains shown
    bool found = false;
};

// What a search lists, found through the table's index without output.
struct BestMatch {
    int startLevel = kLowestPrecisionLevel;  // the first level tried
    int level = kLowestPrecisionLevel;       // the level that matched, else the last one tried
    std::span<const uint32_t> entries;       // in table order; empty when nothing matched
    IndexRange positions;                    // the index positions of those entries

    bool Found() const { return !entries.empty(); }
};

// The entries of the highest level with a match. `scratch` holds them when
// the index has them out of table order, so it must outlive the result.
// Throws std::invalid_argument for a number that IsValidNumber refuses.
BestMatch FindBestMatch(const LocationTable& table, std::string_view number, bool autoAdjust,
                        std::vector<uint32_t>& scratch);

// Appends the heading, the locations of the highest level that matches (or
// the not-found line) and shows the caption of every level tried. Starts at
// the number's length with auto-adjust, else at 6. Throws
// std::invalid_argument for a number that IsValidNumber refuses.
LookupResult SearchLocations(const LocationTable& table, std::string_view number, bool autoAdjust,
                             const LookupOutput& output);

// The same search reading every entry at every level: the reference that
// the indexed search must match, line for line.
LookupResult SearchLocationsLinear(const LocationTable& table, std::string_view number,
                                   bool autoAdjust, const LookupOutput& output);

}  // namespace kelvarin
