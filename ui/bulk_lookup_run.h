#pragma once

#include "bulk_answer_book.h"
#include "bulk_cells.h"
#include "bulk_export_rows.h"
#include "bulk_row_lookup.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// A bulk lookup running on worker threads: the cells are cut into chunks,
// which the workers of a pool of its own look up, each answer written into
// the row's own place; every chunk done is told to the thread that started
// the run, in any order, so that a table fills as rows arrive while the
// event loop stays free. The window's thread reads a row's answer only once
// its chunk is told done.
namespace kelvarin::bulk {

class BulkLookupRun final : public QObject {
    Q_OBJECT

public:
    // The rows of a chunk: enough that handing it over costs nothing beside
    // the lookups, few enough that the first rows show at once.
    static constexpr std::size_t kChunkRows = 8192;

    // `table` must outlive the run.
    BulkLookupRun(WrittenCells cells, const LocationTable& table, bool autoAdjust,
                  int jobs = QThread::idealThreadCount());
    // Cancels and waits for the workers.
    ~BulkLookupRun() override;
    Q_DISABLE_COPY_MOVE(BulkLookupRun)

    void Start();
    // The workers stop after the chunk each is on; finished() follows.
    void Cancel();

    const WrittenCells& Cells() const { return cells_; }
    const AnswerBook& Book() const { return book_; }
    std::size_t RowCount() const { return cells_.Count(); }
    // Row `row`'s answer; only once its chunk was told done.
    const RowAnswer& AnswerOf(std::size_t row) const { return answers_[row]; }
    // What an export writes: the first `rows` rows, looked up, or
    // `selection` of them.
    RowsToExport Export(std::size_t rows, std::optional<std::span<const uint32_t>> selection) const
    {
        return {cells_, std::span<const RowAnswer>(answers_).first(rows), book_, autoAdjust_,
                selection};
    }

Q_SIGNALS:
    // Rows [begin, end) are looked up; in the starting thread.
    void chunkDone(qulonglong begin, qulonglong end);
    // Every chunk is done, or the run was cancelled.
    void finished(bool cancelled);

private:
    void LookUpChunks();

    WrittenCells cells_;
    AnswerBook book_;
    bool autoAdjust_;
    std::vector<RowAnswer> answers_;
    QThreadPool pool_;
    std::atomic<std::size_t> nextChunk_{0};
    std::atomic<int> workersLeft_{0};
    std::atomic<bool> cancelled_{false};
};

}  // namespace kelvarin::bulk
