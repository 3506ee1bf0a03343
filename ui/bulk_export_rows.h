#pragma once

#include "bulk_answer_book.h"
#include "bulk_cells.h"
#include "bulk_row_lookup.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// What an export writes: the rows looked up, all or those a filter shows,
// and how it tells its progress.
namespace kelvarin::bulk {

struct RowsToExport {
    const WrittenCells& cells;
    std::span<const RowAnswer> answers;  // one a cell
    const AnswerBook& book;
    bool autoAdjust;  // as the rows were looked up
    // The rows to write, in this order; none: all in order.
    std::optional<std::span<const uint32_t>> selection;

    std::size_t Count() const { return selection ? selection->size() : answers.size(); }
    // The index of the `i`th row written.
    std::size_t RowAt(std::size_t i) const { return selection ? (*selection)[i] : i; }
};

// Told how many rows are written, every few thousand; false cancels the
// export, which then leaves no file behind.
using ExportProgress = std::function<bool(std::size_t written)>;

// Writes `rows` to `output` in blocks that `appendBlock(block, first, end)`
// makes of rows [first, end), telling `progress` after each, and commits the
// output; false, with nothing committed, when `progress` cancels.
template <typename Output, typename AppendBlock>
bool WriteRowBlocks(Output& output, const RowsToExport& rows, const ExportProgress& progress,
                    AppendBlock&& appendBlock)
{
    constexpr std::size_t kRowsABlock = 16 * 1024;
    std::string block;
    for (std::size_t first = 0; first < rows.Count(); first += kRowsABlock) {
        const std::size_t end = std::min(first + kRowsABlock, rows.Count());
        block.clear();
        appendBlock(block, first, end);
        output.Write(block);
        if (progress && !progress(end))
            return false;
    }
    output.Commit();
    return true;
}

}  // namespace kelvarin::bulk
