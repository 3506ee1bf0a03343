#pragma once

#include "bulk_counts.h"

#include <QAbstractTableModel>

#include <vector>

// The summary's small table: name, rows and share of one breakdown (by
// province, carrier or city), in the order counted.
namespace kelvarin::bulk {

// "1,234,567": row counts as Chinese figures are written.
QString GroupedDigits(uint64_t number);

class BulkSummaryTable final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, RowsColumn, ShareColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetCounts(std::vector<NameCount> counts);
    const NameCount& CountAt(int row) const { return counts_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<NameCount> counts_;
    uint64_t total_ = 0;
};

}  // namespace kelvarin::bulk
