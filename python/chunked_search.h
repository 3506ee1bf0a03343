#pragma once

#include "batch_search.h"
#include "location_table.h"
#include "number_input.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A bulk lookup of Python items, a chunk at a time: a chunk's texts are
// copied out of their str objects with the GIL held, searched without it,
// and handed on with it again, so that other threads run meanwhile, whatever
// they do to the caller's objects, and only one chunk's texts are in memory.
namespace kelvarin::python {

struct SearchOptions {
    bool autoAdjust = true;
    bool lenient = false;
};

// The texts of a chunk's items, in the chunk's own memory, and the items.
struct ChunkTexts {
    std::string bytes;
    std::vector<std::string_view> views;  // into `bytes`; empty for a missing item
    std::vector<uint8_t> missing;         // 1 for a missing item
    // A reference to each item, taken while it was being read and so in
    // cache, for the rows that give it back.
    std::vector<pybind11::object> items;

    // The number looked up for item i, as a str: the item itself when
    // `number` is its text, so that most rows of a bulk lookup share their
    // input's str; else a new str. Once for each item.
    pybind11::object TakeNumber(std::size_t i, std::string_view number)
    {
        if ((number.data() == views[i].data() && number.size() == views[i].size()) ||
            number == views[i])
            return std::move(items[i]);
        return pybind11::str(number.data(), number.size());
    }
};

using ChunkHandler =
    std::function<void(std::size_t first, ChunkTexts& texts, const BatchAnswers& answers)>;

// Calls `onChunk(first, texts, answers)` for each chunk in order, for items
// first, first + 1 ... A missing item (see NumberItems::IsMissing) is
// searched as an empty text when `missingAllowed`, else refused with
// TypeError, as is any item but a str.
void SearchInChunks(const LocationTable& table, const NumberItems& items, SearchOptions options,
                    bool missingAllowed, const ChunkHandler& onChunk);

}  // namespace kelvarin::python
