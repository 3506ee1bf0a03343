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
    // Takes the run and starts it.
    explicit BulkResultModel(std::unique_ptr<BulkLookupRun> run, QObject* parent = nullptr);
    // Shares the run with the work the model hands to other threads, so that
    // it outlives the model while they finish.
    explicit BulkResultModel(std::shared_ptr<BulkLookupRun> run, QObject* parent = nullptr);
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
    // As sort() and SetFilter(), but the rows shown are worked out on a
    // worker thread: sorting millions of rows takes seconds, which the
    // window's event loop must not wait. The old rows stay shown, and rows
    // that arrive meanwhile join them, until rebuilt() hands the new ones
    // over. Once asked for, the sort at the end of the run is made so too.
    void SortInBackground(int column, Qt::SortOrder order);
    void SetFilterInBackground(const RowFilter& filter);
    // A rebuild is under way on a worker thread.
    bool Rebuilding() const { return rebuilding_ > 0; }
    const RowFilter& Filter() const { return filter_; }
    const BulkLookupRun& Run() const { return *run_; }
    BulkLookupRun& Run() { return *run_; }
    bool Finished() const { return finished_; }
    // The rows looked up so far, whatever the filter.
    std::size_t RowsArrived() const { return arrived_; }
    BulkCounts Counts(const std::string& province = {}) const;
    // What an export writes: the rows shown, in the order shown.
    RowsToExport ShownRows() const;

    // The rows shown now, kept apart from the model: an export on another
    // thread writes them while rows arrive or the model is sorted again.
    struct Snapshot {
        std::shared_ptr<const BulkLookupRun> run;
        std::size_t arrived = 0;
        std::optional<std::vector<uint32_t>> selection;

        RowsToExport Rows() const
        {
            return selection ? run->Export(arrived, std::span<const uint32_t>(*selection))
                             : run->Export(arrived, std::nullopt);
        }
    };
    Snapshot ShownSnapshot() const { return {run_, arrived_, shown_}; }

Q_SIGNALS:
    // More rows were looked up, or the lookup ended.
    void countsChanged();
    void lookupFinished(bool cancelled);
    // A rebuild on a worker thread has replaced the rows shown.
    void rebuilt();

private:
    void ChunkDone(qulonglong begin, qulonglong end);
    void RunFinished(bool cancelled);
    // No column, or one out of range, keeps the input order.
    void SetSort(int column, Qt::SortOrder order);
    void Rebuild();
    void RebuildInBackground();
    void TakeRebuilt(uint64_t generation, std::size_t upTo, std::vector<uint32_t> shown);
    // The rows of [begin, end) the filter lets through.
    std::vector<uint32_t> Matching(std::size_t begin, std::size_t end) const;
    std::size_t RunRow(int row) const;
    QVariant Text(std::size_t runRow, BulkColumn column) const;

    std::shared_ptr<BulkLookupRun> run_;
    std::vector<bool> chunkDone_;
    std::size_t arrived_ = 0;  // rows [0, arrived_) are looked up and shown
    bool finished_ = false;
    BulkCounter counter_;
    RowFilter filter_;
    std::optional<std::pair<BulkColumn, Qt::SortOrder>> sort_;
    // The rows shown, when a filter or a sort is on.
    std::optional<std::vector<uint32_t>> shown_;
    bool inBackground_ = false;
    int rebuilding_ = 0;       // rebuilds handed to a worker and not yet back
    uint64_t generation_ = 0;  // of the latest rebuild asked for; older ones are dropped
};

}  // namespace kelvarin::bulk
