#pragma once

#include "bulk_columns.h"
#include "bulk_counts.h"
#include "bulk_lookup_run.h"
#include "bulk_row_filter.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

// The rows of a bulk lookup for a table view: virtual, a row is only its
// place in the run, so that millions cost a few bytes each. Rows appear in
// their input order as the chunks before them are done. Sorting and
// filtering keep a vector of row places of their own rather than a
// QSortFilterProxyModel, which asks the model for every cell it compares.
namespace kelvarin::bulk {

class BulkResultModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // The run's row place of a table row, for the window.
    static constexpr int kRunRowRole = Qt::UserRole;
    // True for a number a sheet stored as a number, whose leading 0 is lost.
    static constexpr int kStoredAsNumberRole = Qt::UserRole + 1;

    // Takes the run and starts it.
    explicit BulkResultModel(std::unique_ptr<BulkLookupRun> run, QObject* parent = nullptr);
    ~BulkResultModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Rows that arrive while the lookup runs join the end; the whole is
    // sorted again once it finishes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void SetFilter(const RowFilter& filter);
    const BulkLookupRun& Run() const { return *run_; }
    BulkLookupRun& Run() { return *run_; }
    bool Finished() const { return finished_; }
    // The rows looked up so far, whatever the filter.
    std::size_t RowsArrived() const { return arrived_; }
    BulkCounts Counts(const std::string& province = {}) const;
    // What an export writes: the rows shown, in the order shown.
    RowsToExport ShownRows() const;

Q_SIGNALS:
    // More rows were looked up, or the lookup ended.
    void countsChanged();
    void lookupFinished(bool cancelled);

private:
    void ChunkDone(qulonglong begin, qulonglong end);
    void RunFinished(bool cancelled);
    void Rebuild();
    std::size_t RunRow(int row) const;
    QVariant Text(std::size_t runRow, BulkColumn column) const;

    std::unique_ptr<BulkLookupRun> run_;
    std::vector<bool> chunkDone_;
    std::size_t arrived_ = 0;  // rows [0, arrived_) are looked up and shown
    bool finished_ = false;
    BulkCounter counter_;
    RowFilter filter_;
    std::optional<std::pair<BulkColumn, Qt::SortOrder>> sort_;
    // The rows shown, when a filter or a sort is on.
    std::optional<std::vector<uint32_t>> shown_;
};

}  // namespace kelvarin::bulk
