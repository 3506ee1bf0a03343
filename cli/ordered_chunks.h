#pragma once

#include "number_chunk.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Chunks of a bulk lookup worked on by several threads, their output
// written in the order the chunks came. Each worker reads the chunk it works
// on next, one at a time, so that no thread only reads and hands over; the
// thread that runs them is one of the workers, and with one job the only one.
namespace kelvarin::cli {

class OrderedChunks;

// A worker's place in the order of writing while it works on a chunk.
class WritingTurn final {
public:
    // Returns when the chunks before this one are written: from then on,
    // until the chunk is done, its worker may write what it holds. Gives the
    // input's number for the chunk's first line.
    uint64_t Wait();

    // Hands over the rest of the chunk's output (emptying `rows`), to be
    // written after the chunks before it, by whichever worker writes last
    // of those, and what the chunk held; returns at once.
    void Finish(ChunkRows& rows, const ChunkCounts& counts);

private:
    friend class OrderedChunks;
    WritingTurn(OrderedChunks& chunks, uint64_t sequence) : chunks_(chunks), sequence_(sequence) {}

    OrderedChunks& chunks_;
    uint64_t sequence_;
};

// Works on chunks, one at a time, keeping what it needs between them.
class ChunkWorker {
public:
    virtual ~ChunkWorker() = default;

    // Looks up the chunk's numbers, writing early only after waiting on
    // `turn`, and ends with turn.Finish.
    virtual void Process(const NumberChunk& chunk, WritingTurn& turn) = 0;
};

// Where the chunks come from: fills `lines` with the next block of the
// input; false at its end. Called by one worker at a time.
using ChunkSource = std::function<bool(LineBlock& lines)>;

class OrderedChunks final {
public:
    // `jobs` workers (at least 1), each made by `makeWorker`.
    OrderedChunks(int jobs, const std::function<std::unique_ptr<ChunkWorker>()>& makeWorker);
    OrderedChunks(const OrderedChunks&) = delete;
    OrderedChunks& operator=(const OrderedChunks&) = delete;

    // Works on every chunk of `source` with the workers, this thread one of
    // them, and returns when their output is written; called once. A worker reads the
    // next chunk once it is free and fewer than four chunks a job are read
    // and not yet written, so that memory stays flat however long the input.
    // Rethrows what made a worker fail, once every worker has stopped, or
    // else what made reading fail, once the rows read before are written.
    void Run(const ChunkSource& source);

    // The numbers of the chunks worked on so far.
    uint64_t NumbersDone();

    // The workers, to ask what they found once finished.
    const std::vector<std::unique_ptr<ChunkWorker>>& Workers() const { return workers_; }

private:
    friend class WritingTurn;

    // Thrown in a worker waiting for its turn when another worker failed.
    struct Stopped {};

    struct FinishedChunk {
        ChunkRows rows;
        uint64_t lines;
    };

    void WorkOn(ChunkWorker& worker, const ChunkSource& source);
    bool Read(const ChunkSource& source, NumberChunk& chunk);
    uint64_t WaitForTurn(uint64_t sequence);
    void Complete(uint64_t sequence, ChunkRows& rows, const ChunkCounts& counts);
    // Rows written out to fill again, or new ones; with the lock held.
    ChunkRows SpareRows();
    void WriteReady(std::unique_lock<std::mutex>& lock);
    void Fail(std::exception_ptr error);

    std::vector<std::unique_ptr<ChunkWorker>> workers_;
    uint64_t window_;

    // Held while a worker reads, which may wait for input; taken before mutex_.
    std::mutex reading_;
    bool inputEnded_ = false;         // with reading_ held
    std::exception_ptr readFailure_;  // with reading_ held, or every worker stopped

    std::mutex mutex_;
    std::condition_variable written_;             // a chunk written, writing done, or a failure
    uint64_t read_ = 0;                           // chunks read
    std::map<uint64_t, FinishedChunk> finished_;  // by sequence, not yet written
    std::vector<ChunkRows> spareRows_;
    uint64_t nextToWrite_ = 0;
    uint64_t linesWritten_ = 0;  // the lines of the chunks written
    uint64_t numbersDone_ = 0;
    bool writing_ = false;  // a worker is writing finished chunks
    std::exception_ptr failure_;
};

}  // namespace kelvarin::cli
