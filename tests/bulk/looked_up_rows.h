/*
 * Builds an AnswerBook over a table for the export tests, looks up each text in turn with a
 * RowLookup, and hands cells, answers and book to RowsToExport through All().
 */
#pragma once

#include "bulk_answer_book.h"
#include "bulk_cells.h"
#include "bulk_export_rows.h"
#include "bulk_row_lookup.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvarin::testing {

// Cells looked up one after another on this thread, for the exports' tests.
struct LookedUpRows {
    LookedUpRows(const LocationTable& table, const std::vector<std::string>& texts,
                 bool autoAdjust = true)
        : book(std::make_unique<bulk::AnswerBook>(table)), autoAdjust(autoAdjust)
    {
        // The texts get rows 1, 2, … in order, and answers[i] belongs to the cell added with row i
        // + 1.
        bulk::RowLookup lookup(*book, autoAdjust);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            cells.Add(i + 1, texts[i]);
            answers.push_back(lookup.LookUp(texts[i], false));
        }
    }

    bulk::RowsToExport All() const { return {cells, answers, *book, autoAdjust, std::nullopt}; }

    bulk::WrittenCells cells;
    std::vector<bulk::RowAnswer> answers;
    // Held by pointer, so the book keeps its address when the struct is moved.
    std::unique_ptr<bulk::AnswerBook> book;
    bool autoAdjust;
};

}  // namespace kelvarin::testing
