/*
 * Gathers one column of a table into WrittenCells, and every cell passes through TakeCell for the
 * blank, length and count checks. ColumnCollector holds the first kSampleRecords records, with
 * each cell cut to a bounded length. Choose then settles the column, the header row and the column
 * names, and replays that column's held cells. Later records go straight through. Finish chooses
 * if fewer records came and moves the result out, so it is the last call.
 */
#include "bulk_column_choice.h"

#include "bulk_input_error.h"
#include "number_text.h"
#include "written_number.h"

#include <algorithm>

namespace kelvarin::bulk {
namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "第1" is four bytes but two
// characters.
std::size_t Utf8Characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

bool ReadsAsNumber(std::string_view text)
{
    const std::string_view trimmed = TrimmedNumber(text);
    return !trimmed.empty() && ReadWrittenNumber(trimmed).Read();
}

std::string UnnamedColumn(std::size_t column)
{
    return std::string("第").append(std::to_string(column + 1)).append("列");
}

void TakeCell(WrittenCells& cells, uint64_t row, std::string_view text, bool storedAsNumber,
              bool cut, const ReadLimits& limits)
{
    const std::string_view trimmed = TrimmedNumber(text);
    // Blank cells are dropped quietly, but a cut cell never returns here and always reaches the
    // length error.
    if (trimmed.empty() && !cut)
        return;
    // The limit counts characters of the trimmed text, so blanks around a number do not count
    // against it.
    if (cut || Utf8Characters(trimmed) > limits.mostCellCharacters) {
        const std::string most = std::to_string(limits.mostCellCharacters);
        throw BulkInputError(
            std::string("第")
                .append(std::to_string(row))
                .append("行的单元格超过")
                .append(most)
                .append("个字符，不是号码。"),
            "row " + std::to_string(row) + ": a cell of more than " + most + " characters");
    }
    if (cells.Count() >= limits.mostCells) {
        const std::string most = std::to_string(limits.mostCells);
        throw BulkInputError(std::string("号码超过").append(most).append("个，无法一次查询。"),
                             "more than " + most + " cells");
    }
    // The text is kept as written, blanks included; only the checks used its trimmed form.
    cells.Add(row, text, storedAsNumber);
}

ColumnCollector::ColumnCollector(std::optional<std::size_t> column, const ReadLimits& limits)
    : asked_(column), limits_(limits)
{
}

void ColumnCollector::AddRecord(uint64_t row, std::span<const SourceCell> cells)
{
    if (chosen_) {
        for (const SourceCell& cell : cells)
            if (cell.column == input_.choices.column)
                TakeCell(input_.cells, row, cell.text, cell.storedAsNumber, false, limits_);
        return;
    }
    // Enough of every cell to tell a number, or that it is too long for one.
    const std::size_t keptBytes = (limits_.mostCellCharacters + 1) * 4;
    HeldRecord& record = held_.emplace_back(HeldRecord{row, {}});
    for (const SourceCell& cell : cells) {
        const bool cut = cell.text.size() > keptBytes;
        record.cells.push_back(
            {cell.column, std::string(cell.text.substr(0, keptBytes)), cell.storedAsNumber, cut});
    }
    if (held_.size() == kSampleRecords)
        Choose();
}

BulkInput ColumnCollector::Finish()
{
    if (!chosen_)
        Choose();
    return std::move(input_);
}

// The column with the most numbers below the first record (in the first
// record too when it is the only one), the leftmost of equals; the first
// record is a header when none of its cells is a number and the column has
// numbers below it.
void ColumnCollector::Choose()
{
    chosen_ = true;
    std::size_t columns = 0;
    for (const HeldRecord& record : held_)
        for (const HeldCell& cell : record.cells)
            columns = std::max(columns, cell.column + 1);
    std::vector<std::size_t> numbers(columns);
    bool firstHasNumber = false;
    for (std::size_t r = 0; r < held_.size(); ++r) {
        for (const HeldCell& cell : held_[r].cells) {
            // A cut cell is too long to be a number, whatever its first bytes read as.
            const bool number = !cell.cut && ReadsAsNumber(cell.text);
            if (r == 0)
                firstHasNumber = firstHasNumber || number;
            // The first record is counted only when it is the only one, so a header's own cells
            // never outvote the data.
            if (number && (r > 0 || held_.size() == 1))
                ++numbers[cell.column];
        }
    }
    // Checked against the columns seen in the sample, or column 0 when no record came: asking for
    // column 3 (第4列) of three columns throws.
    if (asked_ && *asked_ >= std::max<std::size_t>(columns, 1))
        throw BulkInputError(std::string("没有第").append(std::to_string(*asked_ + 1)).append("列"),
                             "no column " + std::to_string(*asked_ + 1));
    // max_element returns the first of equal counts, hence the leftmost; with no records, numbers
    // is empty and this gives 0.
    const std::size_t column =
        asked_ ? *asked_
               : static_cast<std::size_t>(std::max_element(numbers.begin(), numbers.end()) -
                                          numbers.begin());
    ReadChoices& choices = input_.choices;
    choices.column = column;
    // E.g. a first record of two labels, over rows whose second column reads as numbers, is a
    // header, and its labels become the names.
    choices.headerRow = !held_.empty() && held_.size() > 1 && !firstHasNumber &&
                        column < numbers.size() && numbers[column] > 0;
    for (std::size_t c = 0; c < std::max<std::size_t>(columns, 1); ++c)
        choices.columnNames.push_back(UnnamedColumn(c));
    if (choices.headerRow)
        for (const HeldCell& cell : held_.front().cells)
            if (const std::string_view name = TrimmedNumber(cell.text); !name.empty())
                choices.columnNames[cell.column] = std::string(name);
    // Held cells are replayed in order through TakeCell, so length and count errors name their
    // rows as if streamed.
    for (std::size_t r = choices.headerRow ? 1 : 0; r < held_.size(); ++r)
        for (const HeldCell& cell : held_[r].cells)
            if (cell.column == column)
                TakeCell(input_.cells, held_[r].row, cell.text, cell.storedAsNumber, cell.cut,
                         limits_);
    held_ = {};
}

}  // namespace kelvarin::bulk
