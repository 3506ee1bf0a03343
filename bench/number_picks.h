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

// `count` numbers that each find one short entry, the common case of a
// call record: half fixed lines with the area codes of the table's 6-digit
// keys (3 digits for 010 and 02x, 11 digits in all; 4 digits otherwise, 12
// in all), half mobile numbers of its 13x, 15x and 18x blocks; one in 997
// cut to 10 digits, invalid.
std::vector<std::string> LightNumbers(const LocationTable& table, int count, uint32_t seed);

}  // namespace kelvarin::bench
