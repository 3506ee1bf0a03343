/*
 * Sorts a list of run rows by one table column by first turning each row into a single integer
 * key, so every comparison is an integer compare. Text columns from the answer book are ranked
 * once per answer with a Chinese collator. The number is packed so that it keeps its textual
 * order, and rows without a value get the largest key. Only the written-text column compares
 * strings directly, and every sort is stable.
 */
#include "bulk_row_order.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

namespace kelvarin::bulk {
namespace {

constexpr uint64_t kLast = UINT64_MAX;

// The text of `column` that answer `answer` shows.
std::string_view AnswerText(const AnswerBook& book, uint32_t answer, BulkColumn column)
{
    const Answer& found = book.At(answer);
    const EntryFields fields = book.Table().FieldSet(found.fieldSet);
    switch (column) {
        case BulkColumn::Province: return fields.province;
        case BulkColumn::City: return fields.city;
        case BulkColumn::Carrier: return fields.carrier;
        case BulkColumn::AreaCode: return fields.areaCode;
        default: return found.location;
    }
}

// Each answer's rank by its text of `column`.
std::vector<uint64_t> AnswerRanks(const AnswerBook& book, BulkColumn column)
{
    const uint32_t count = book.Count();
    std::vector<QString> texts(count);
    for (uint32_t answer = 0; answer < count; ++answer) {
        const std::string_view text = AnswerText(book, answer, column);
        texts[answer] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    // Numeric mode puts 9 before 10 in area codes and names.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    std::vector<uint32_t> byText(count);
    std::iota(byText.begin(), byText.end(), 0u);
    std::stable_sort(byText.begin(), byText.end(), [&](uint32_t a, uint32_t b) {
        return collator.compare(texts[a], texts[b]) < 0;
    });
    std::vector<uint64_t> ranks(count);
    // Collation runs only over the answers; rows then compare their answers' ranks as plain
    // integers.
    for (uint32_t place = 0; place < count; ++place)
        ranks[byText[place]] = place;
    return ranks;
}

// A number's digits as one integer that orders as the text does: 11 digits
// are padded to 12 on the right, and the shorter comes first among equals.
uint64_t NumberKey(const RowAnswer& answer)
{
    if (answer.numberLength == 0)
        return kLast;
    // For example, 13812345678 with 11 digits becomes 138123456780 and then 276246913560, while
    // the 12-digit 138123456780 gives 276246913561, just after it.
    const uint64_t padded = answer.numberLength == 11 ? answer.number * 10 : answer.number;
    return padded * 2 + (answer.numberLength == 11 ? 0 : 1);
}

uint64_t Key(const BulkLookupRun& run, std::size_t row, BulkColumn column,
             const std::vector<uint64_t>& ranks)
{
    const RowAnswer& answer = run.AnswerOf(row);
    switch (column) {
        case BulkColumn::Row: return run.Cells().RowOf(row);
        case BulkColumn::Number: return NumberKey(answer);
        // Ordered by the enum: invalid, then not found, then found.
        case BulkColumn::Valid: return static_cast<uint64_t>(answer.status);
        // kLast puts rows without a found answer after all others when ascending, and before them
        // when descending.
        case BulkColumn::Level: return answer.status == RowStatus::Found ? answer.level : kLast;
        case BulkColumn::Written: return 0;
        default: return answer.status == RowStatus::Found ? ranks[answer.answer] : kLast;
    }
}

template <typename Less>
void StableSort(std::vector<uint32_t>& rows, Qt::SortOrder order, Less&& less)
{
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&](uint32_t a, uint32_t b) { return less(b, a); });
}

}  // namespace

void SortRows(std::vector<uint32_t>& rows, BulkColumn column, Qt::SortOrder order,
              const BulkLookupRun& run)
{
    if (column == BulkColumn::Written) {
        const WrittenCells& cells = run.Cells();
        StableSort(rows, order,
                   [&](uint32_t a, uint32_t b) { return cells.TextOf(a) < cells.TextOf(b); });
        return;
    }
    const bool ranked = column == BulkColumn::Location || column == BulkColumn::Province ||
                        column == BulkColumn::City || column == BulkColumn::Carrier ||
                        column == BulkColumn::AreaCode;
    const std::vector<uint64_t> ranks =
        ranked ? AnswerRanks(run.Book(), column) : std::vector<uint64_t>();
    // The keys in the rows' order, read in turn rather than looked up at each comparison.
    std::vector<uint64_t> keys(run.RowCount());
    // keys has a slot for every run row, but only the rows being sorted are filled.
    for (const uint32_t row : rows)
        keys[row] = Key(run, row, column, ranks);
    StableSort(rows, order, [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

}  // namespace kelvarin::bulk
