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

// The shown place of an entry in a table whose index has no shown texts.
inline constexpr uint32_t kNoShownPlace = UINT32_MAX;

// What the module shows of the first entry (in table order) of an answer,
// read while the search has it in cache.
struct FirstEntry {
    uint32_t entry = 0;
    uint32_t fieldSet = 0;
    // For an answer of one entry, where its location starts among the
    // index's shown texts, which tells one location from another without
    // reading it; else, or when the index has none, kNoShownPlace.
    uint32_t shownPlace = kNoShownPlace;
};

struct BatchAnswers {
    // Per number: kInvalidNumber, else the level whose caption a lookup
    // leaves shown (the level that matched, or 6 when nothing did).
    std::vector<int8_t> levels;
    // Per number: the index positions of the entries it lists; empty when
    // it lists none. The same positions list the same entries.
    std::vector<IndexRange> positions;
    // Per number: the number looked up, its text without the blanks around
    // it or, with lenient reading, the number it reads as (kept in
    // `readings`); a text that lenient reading refuses is given as it is
    // looked up, without the blanks.
    std::vector<std::string_view> numbers;
    std::vector<std::string> readings;  // with lenient reading only
    // Per number that lists entries: its first.
    std::vector<FirstEntry> firsts;

    std::size_t Size() const { return levels.size(); }
    bool Valid(std::size_t i) const { return levels[i] != kInvalidNumber; }
    bool Found(std::size_t i) const { return !positions[i].Empty(); }
};

// Looks every text up as kelvarin-lookup --batch reads its lines (with
// --lenient when `lenient`): an invalid number is answered with
// kInvalidNumber, never refused. `answers` are replaced; their numbers view
// `texts` and their own readings.
void SearchBatch(const LocationTable& table, std::span<const std::string_view> texts,
                 bool autoAdjust, bool lenient, BatchAnswers& answers);

}  // namespace kelvarin::python
