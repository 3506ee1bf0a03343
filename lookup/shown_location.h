#pragma once

#include <cstddef>
#include <string_view>

// What the results show of a table entry.
namespace kelvarin {

inline constexpr std::size_t kMaxLocationBytes = 100;

// The location shown for an entry: the text after its first comma (the whole
// entry without one), cut to at most 100 bytes without splitting a
// double-byte character.
std::string_view ShownLocation(std::string_view entryText);

}  // namespace kelvarin
