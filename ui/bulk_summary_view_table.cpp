/*
 * Implements the table model behind the summary. SetCounts stores one breakdown's name and row
 * pairs together with their sum, and data() formats each row's name, grouped row count and share
 * of that sum. When new counts have the same names in the same order, only the figure columns are
 * reported as changed, so the selection and scroll position survive; otherwise the model is reset.
 * GroupedDigits is also used for the summary view's chart titles.
 */
#include "bulk_summary_view_table.h"

#include "bulk_chart_data.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace kelvarin::bulk {

QString GroupedDigits(uint64_t number)
{
    // Built once and reused for every call.
    static const QLocale chinese(QLocale::Chinese, QLocale::China);
    return chinese.toString(static_cast<qulonglong>(number));
}

void BulkSummaryTable::SetCounts(std::vector<NameCount> counts)
{
    const bool sameRows = counts.size() == counts_.size();
    // The sizes are compared first because the three-iterator std::equal reads as many items of
    // counts_ as counts holds. Only names are compared, since the row counts are expected to move.
    const bool sameNames = sameRows && std::equal(counts.begin(), counts.end(), counts_.begin(),
                                                  [](const NameCount& a, const NameCount& b) {
                                                      return a.name == b.name;
                                                  });
    // Summed before either branch, so the shares follow the new figures in both cases.
    total_ = std::accumulate(counts.begin(), counts.end(), uint64_t{0},
                             [](uint64_t sum, const NameCount& count) { return sum + count.rows; });
    if (sameNames) {
        // Only the figures moved: the view keeps its selection and scroll.
        counts_ = std::move(counts);
        if (!counts_.empty())
            Q_EMIT dataChanged(index(0, RowsColumn), index(rowCount() - 1, ShareColumn));
        return;
    }
    beginResetModel();
    counts_ = std::move(counts);
    endResetModel();
}

int BulkSummaryTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(counts_.size());
}

int BulkSummaryTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BulkSummaryTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const NameCount& count = CountAt(index.row());
    // Tested before the display role, so the figure columns are right-aligned whatever is asked
    // for.
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case NameColumn: return ShownName(count.name);
        case RowsColumn: return GroupedDigits(count.rows);
        case ShareColumn:
            // One decimal place, so 250 of 1000 rows shows "25.0%". An empty cell replaces the
            // division when the total is 0.
            return total_ == 0 ? QString()
                               : QStringLiteral("%1%").arg(100.0 * static_cast<double>(count.rows) /
                                                               static_cast<double>(total_),
                                                           0, 'f', 1);
        default: return {};
    }
}

QVariant BulkSummaryTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and the vertical header go to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case NameColumn: return QStringLiteral("名称");
        case RowsColumn: return QStringLiteral("行数");
        case ShareColumn: return QStringLiteral("占比");
        default: return {};
    }
}

}  // namespace kelvarin::bulk
