#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells a reader took from a list, a text file or a sheet, in order:
// each its row in the source and its text as written, kept in one block of
// text so that millions of them cost little more than their bytes.
namespace kelvarin::bulk {

class WrittenCells final {
public:
    // `row` counts from 1 as a spreadsheet or an editor shows it; `text` is
    // UTF-8. `storedAsNumber`: a sheet's numeric cell, whose leading 0, if
    // it had one, is lost.
    void Add(uint64_t row, std::string_view text, bool storedAsNumber = false);

    std::size_t Count() const { return rows_.size(); }
    uint64_t RowOf(std::size_t cell) const { return rows_[cell] >> 1; }
    bool StoredAsNumber(std::size_t cell) const { return (rows_[cell] & 1) != 0; }
    std::string_view TextOf(std::size_t cell) const
    {
        const uint64_t begin = cell == 0 ? 0 : ends_[cell - 1];
        return std::string_view(text_).substr(begin, ends_[cell] - begin);
    }

private:
    std::string text_;
    std::vector<uint64_t> ends_;  // where each cell's text ends in text_
    std::vector<uint64_t> rows_;  // each cell's row, shifted left, and the stored-as-number bit
};

// What a reader chose where the input left a choice, for the window to show
// and to offer the other ways. Texts in UTF-8.
struct ReadChoices {
    std::string encoding;                  // "UTF-8" or "GB18030"; empty for a sheet
    std::vector<std::string> columnNames;  // every column's: its header, or "第N列"
    std::size_t column = 0;                // the one read, counted from 0
    bool headerRow = false;                // the first row named the columns and was left out
    std::vector<std::string> sheetNames;   // a workbook's sheets, in order
    std::size_t sheet = 0;                 // the one read
};

struct BulkInput {
    WrittenCells cells;
    ReadChoices choices;
};

// How far a reader goes before it refuses.
struct ReadLimits {
    // The most cells taken, well above the five million rows a list may hold.
    uint64_t mostCells = 10'000'000;
    // The most characters of a cell taken: no number is written longer
    // (the lenient reading refuses more at once).
    std::size_t mostCellCharacters = 250;
    // The most bytes a workbook's parts may inflate to, together: a
    // compressed file that would inflate beyond that is a zip bomb.
    uint64_t mostInflatedBytes = uint64_t{4} << 30;
    // The most bytes of shared strings kept in memory.
    uint64_t mostSharedStringBytes = uint64_t{1} << 30;
};

}  // namespace kelvarin::bulk
