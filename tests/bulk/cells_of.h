#pragma once

#include "bulk_cells.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kelvarin::testing {

// A cell as the tests compare it: row, text, and "#" after the text when it
// was stored as a number.
struct CellSeen {
    uint64_t row;
    std::string text;

    bool operator==(const CellSeen&) const = default;
};

inline std::vector<CellSeen> CellsOf(const bulk::WrittenCells& cells)
{
    std::vector<CellSeen> seen;
    for (std::size_t i = 0; i < cells.Count(); ++i)
        seen.push_back(
            {cells.RowOf(i), std::string(cells.TextOf(i)) + (cells.StoredAsNumber(i) ? "#" : "")});
    return seen;
}

inline void PrintTo(const CellSeen& cell, std::ostream* out)
{
    *out << cell.row << ":" << cell.text;
}

}  // namespace kelvarin::testing
