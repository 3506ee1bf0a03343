#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Lines whose key is ASCII digits alone, the table's usual keys, put in list
// order without the collator. The collator puts punctuation before digits
// and digits in their order, and no contraction begins with a digit or a
// comma, so the first byte where two such keys with their comma differ
// decides between the lines, whatever follows. Lines with equal keys, and
// lines with other keys, need the collator (see list_collation.h).
namespace kelvarin {

// The length of the line's key when it is ASCII digits followed by a comma,
// else 0.
std::size_t DigitKeyLength(std::string_view line);

// For lines whose keys are `lengthA` and `lengthB` ASCII digits (see
// DigitKeyLength): negative when line a comes first, positive when line b
// does, 0 when the keys are equal and only the collator can tell.
int CompareDigitKeys(std::string_view a, std::size_t lengthA, std::string_view b,
                     std::size_t lengthB);

// The longest digit key that PackedDigitKey packs: a half byte a digit and
// one for the comma.
inline constexpr std::size_t kLongestPackedDigitKey = 15;

// A number whose order is that of CompareDigitKeys, for a line whose key is
// 1 to kLongestPackedDigitKey ASCII digits; nothing for other lines.
std::optional<uint64_t> PackedDigitKey(std::string_view line);

}  // namespace kelvarin
