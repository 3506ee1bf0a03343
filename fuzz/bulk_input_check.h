/*
 * Aborts through Require unless a bulk-lookup reader's result keeps the read limits: the cell
 * count, a named chosen column, and for each cell a non-blank trimmed text of bounded length and a
 * row from 1, strictly rising when rowsAscend is set.
 */
#pragma once

#include "bulk_cells.h"
#include "fuzz_check.h"
#include "number_text.h"

// What every list a bulk-lookup reader gives must hold, whatever it read.
namespace kelvarin::fuzz {

inline void RequireSoundInput(const bulk::BulkInput& input, const bulk::ReadLimits& limits,
                              bool rowsAscend)
{
    Require(input.cells.Count() <= limits.mostCells, "no more cells than the limit");
    Require(input.choices.column < input.choices.columnNames.size(), "the column read is named");
    for (std::size_t i = 0; i < input.cells.Count(); ++i) {
        const std::string_view text = TrimmedNumber(input.cells.TextOf(i));
        Require(!text.empty(), "no blank cell");
        // The bound is four bytes per allowed character, so a limit of 20 allows 80 bytes.
        Require(text.size() <= limits.mostCellCharacters * 4, "no cell longer than a number");
        Require(input.cells.RowOf(i) >= 1, "rows count from 1");
        if (rowsAscend && i > 0)
            Require(input.cells.RowOf(i) > input.cells.RowOf(i - 1), "rows in order");
    }
}

}  // namespace kelvarin::fuzz
