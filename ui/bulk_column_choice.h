#pragma once

#include "bulk_cells.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The records of a table (CSV, a sheet) become the cells of one column: the
// one the caller names, or else the one where most cells read as numbers as
// the lenient reading reads them. A first row that names the columns is
// recognised and left out. The choice is made on the first records, held
// until then; later records give only that column's cell.
namespace kelvarin::bulk {

// A cell of a record as its source gives it; `text` is UTF-8.
struct SourceCell {
    std::size_t column = 0;  // counted from 0
    std::string_view text;
    bool storedAsNumber = false;
};

// True when the lenient reading takes `text` as a Chinese number.
bool ReadsAsNumber(std::string_view text);

// "第N列", the name of a column without a header, counted from 0.
std::string UnnamedColumn(std::size_t column);

// Adds a cell to `cells` unless it is blank. Throws BulkInputError for one
// longer than a number can be (or `cut`: known to be, though not all of it
// is given) and for one beyond the most cells.
void TakeCell(WrittenCells& cells, uint64_t row, std::string_view text, bool storedAsNumber,
              bool cut, const ReadLimits& limits);

class ColumnCollector final {
public:
    // The records held before the column is chosen.
    static constexpr std::size_t kSampleRecords = 500;

    ColumnCollector(std::optional<std::size_t> column, const ReadLimits& limits);

    // The next record; its cells in any order, blank ones may be left out.
    // Throws BulkInputError for a cell of the chosen column longer than a
    // number, or beyond the most cells.
    void AddRecord(uint64_t row, std::span<const SourceCell> cells);

    // The cells of the chosen column and what was chosen (column names,
    // column, header row); the caller fills in the rest of the choices.
    BulkInput Finish();

private:
    struct HeldCell {
        std::size_t column;
        std::string text;  // cut to a little more than a number can be
        bool storedAsNumber;
        bool cut;
    };
    struct HeldRecord {
        uint64_t row;
        std::vector<HeldCell> cells;
    };

    void Choose();

    std::optional<std::size_t> asked_;
    ReadLimits limits_;
    std::vector<HeldRecord> held_;
    bool chosen_ = false;
    BulkInput input_;
};

}  // namespace kelvarin::bulk
