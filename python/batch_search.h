#pragma once

#include "location_table.h"
#include "prefix_index.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Many numbers looked up in one go without touching a Python object, so that
// the module can let go of the GIL meanwhile; the answers are laid out flat
// for the module to turn into Python objects afterwards.
namespace kelvarin::python {

// The level of a number that IsValidNumber refuses.
inline constexpr int8_t kInvalidNumber = 0;

struct BatchAnswers {
    // Per number: kInvalidNumber, else the level whose caption a lookup
    // leaves shown (the level that matched, or 6 when nothing did).
    std::vector<int8_t> levels;
    // Number i listed entries[entryStarts[i]] to entries[entryStarts[i + 1]].
    std::vector<std::size_t> entryStarts;
    std::vector<uint32_t> entries;
    // With lenient reading: the number each text was read as, "" where it
    // was refused; without, no element at all.
    std::vector<std::string> lookedUp;

    std::size_t Size() const { return levels.size(); }
    bool Valid(std::size_t i) const { return levels[i] != kInvalidNumber; }
    // The entries number i listed, in table order.
    std::span<const uint32_t> EntriesOf(std::size_t i) const
    {
        return {entries.data() + entryStarts[i], entryStarts[i + 1] - entryStarts[i]};
    }
};

// Looks every number up as kelvarin-lookup --batch does (with --lenient when
// `lenient`): an invalid number is answered with kInvalidNumber, never refused.
BatchAnswers SearchBatch(const LocationTable& table, const std::vector<std::string_view>& numbers,
                         bool autoAdjust, bool lenient);

}  // namespace kelvarin::python
