/*
 * Looks up every written cell on a thread pool owned by the run. Start gives each pool thread the
 * same loop. The loop claims chunks through one shared counter, writes each answer into its row's
 * own slot and signals each finished chunk. Cancel and the destructor only raise a flag, which the
 * loop checks between chunks.
 */
#include "bulk_lookup_run.h"

#include <algorithm>

namespace kelvarin::bulk {

BulkLookupRun::BulkLookupRun(WrittenCells cells, const LocationTable& table, bool autoAdjust,
                             int jobs)
    : cells_(std::move(cells)), book_(table), autoAdjust_(autoAdjust), answers_(cells_.Count())
{
    // A jobs of zero or less still gets one worker, so there is always a thread to finish the run
    // and emit finished().
    pool_.setMaxThreadCount(std::max(jobs, 1));
}

BulkLookupRun::~BulkLookupRun()
{
    cancelled_ = true;
    // The flag is raised before the wait, so each worker stops after its current chunk instead of
    // working through every remaining row.
    pool_.waitForDone();
}

// Each worker takes the next chunk not yet taken until none is left; the
// last worker to stop tells the run finished.
void BulkLookupRun::Start()
{
    const int workers = pool_.maxThreadCount();
    workersLeft_ = workers;
    for (int i = 0; i < workers; ++i)
        pool_.start([this] {
            LookUpChunks();
            if (--workersLeft_ == 0)
                Q_EMIT finished(cancelled_.load());
        });
}

void BulkLookupRun::Cancel()
{
    cancelled_ = true;
}

void BulkLookupRun::LookUpChunks()
{
    RowLookup lookup(book_, autoAdjust_);
    const std::size_t rows = cells_.Count();
    while (!cancelled_) {
        const std::size_t begin = nextChunk_.fetch_add(1) * kChunkRows;
        if (begin >= rows)
            return;
        const std::size_t end = std::min(begin + kChunkRows, rows);
        for (std::size_t row = begin; row < end; ++row)
            answers_[row] = lookup.LookUp(cells_.TextOf(row), cells_.StoredAsNumber(row));
        Q_EMIT chunkDone(begin, end);
    }
}

}  // namespace kelvarin::bulk
