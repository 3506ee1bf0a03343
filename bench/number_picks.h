#pragma once

#include "location_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Numbers for the benchmarks, chosen from the table they run on, so that the
// benchmarks fit whatever the table holds.
namespace kelvarin::bench {

struct PickedNumber {
    std::string number;
    int level = 0;  // where it hits; 0 for a miss
};

// A 12-digit fixed-line number (0 and an area code, which never begins with
// 0) that hits at the highest level any fixed-line key of the table allows:
// 12 when the table has such a key of 12 digits.
std::optional<PickedNumber> PickFixedLine(const LocationTable& table);

// An 11-digit mobile number (1 first) that hits at level 7 exactly.
std::optional<PickedNumber> PickMobile(const LocationTable& table);

// A valid number that no level of the table matches.
PickedNumber PickMiss(const LocationTable& table);

// `count` valid numbers: most grown from the digits that random entries
// begin with (they hit high), the rest random digits after 0 or 1.
std::vector<std::string> MixedNumbers(const LocationTable& table, int count, uint32_t seed);

}  // namespace kelvarin::bench
