/*
 * Appends each cell's text to one block, recording its end offset and row.
 */
#include "bulk_cells.h"

namespace kelvarin::bulk {

void WrittenCells::Add(uint64_t row, std::string_view text, bool storedAsNumber)
{
    text_.append(text);
    ends_.push_back(text_.size());
    rows_.push_back(row << 1 | (storedAsNumber ? 1 : 0));
}

}  // namespace kelvarin::bulk
