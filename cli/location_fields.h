#pragma once

#include "location_table.h"
#include "options.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The location field of each entry as the rows write it (in JSON Lines a
// quoted string), made the first time
// the entry is written and kept: converting code page 936 to UTF-8 costs far
// more than copying, and a bulk run writes the same entries again and again.
namespace kelvarin::cli {

class LocationFields final {
public:
    LocationFields(const LocationTable& table, Encoding encoding, RowFormat format);

    // The field of entry `entry`; the view lasts until the next call.
    std::string_view Of(uint32_t entry);

private:
    std::string Render(uint32_t entry) const;

    const LocationTable& table_;
    Encoding encoding_;
    RowFormat format_;
    std::vector<uint64_t> places_;  // per entry: start in text_ << 16 | length, or kNotMade
    std::string text_;
};

}  // namespace kelvarin::cli
