#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Deterministic location tables of any size, shaped like a real fixed-line
// table: key lengths, masks, hyphens, plus signs, closing spaces, duplicates
// and location lengths follow the counts of a 43,733-line table, scaled.
namespace kelvarin::bench {

inline constexpr int kProfileLines = 43733;

// `count` code page 936 lines, "key,location", in no particular order.
std::vector<std::string> SyntheticTableLines(int count, uint32_t seed);

}  // namespace kelvarin::bench
