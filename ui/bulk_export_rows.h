#pragma once

#include "bulk_answer_book.h"
#include "bulk_cells.h"
#include "bulk_row_lookup.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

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

}  // namespace kelvarin::bulk
