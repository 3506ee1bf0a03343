#pragma once

#include "number_chunk.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Chunks of a bulk lookup worked on by several threads, their output
// written in the order the chunks came. With one job, each chunk is worked
// on at once by the thread that hands it over, and no thread is started.
namespace kelvarin::cli {

class OrderedChunks;

// A worker's place in the order of writing while it works on a chunk.
class WritingTurn final {
public:
    // Returns when the chunks before this one are written: from then on,
    // until the chunk is done, its worker may write what it holds.
    void Wait();

    // Hands over the rest of the chunk's output (emptying `rows`), to be
    // written after the chunks before it, by whichever worker writes last
    // of those; returns at once.
    void Finish(ChunkRows& rows);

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

class OrderedChunks final {
public:
    // `jobs` workers (at least 1), each made by `makeWorker`.
    OrderedChunks(int jobs, const std::function<std::unique_ptr<ChunkWorker>()>& makeWorker);
    // Writes the output of the chunks already handed over, unless writing
    // failed, and stops the threads.
    ~OrderedChunks();
    OrderedChunks(const OrderedChunks&) = delete;
    OrderedChunks& operator=(const OrderedChunks&) = delete;

    // Hands over the next chunk. Waits while four chunks a job are handed
    // over and not yet written, so that memory stays flat however long the
    // input. Rethrows what made a worker fail.
    void Submit(NumberChunk chunk);

    // An empty chunk to fill: one already worked on, with the room it grew,
    // when there is one, so that the chunks' memory is not given back and
    // taken again, page by page, for every chunk.
    NumberChunk Spare();

    // Returns when the output of every chunk handed over is written, stops
    // the threads and rethrows what made a worker fail.
    void Finish();

    // The workers, to ask what they found once finished.
    const std::vector<std::unique_ptr<ChunkWorker>>& Workers() const { return workers_; }

private:
    friend class WritingTurn;

    // Thrown in a worker waiting for its turn when another worker failed.
    struct Stopped {};

    void Drain();
    void Run(ChunkWorker& worker);
    void Work(ChunkWorker& worker, NumberChunk& chunk);
    void WaitForTurn(uint64_t sequence);
    void Complete(uint64_t sequence, ChunkRows& rows);
    void WriteReady(std::unique_lock<std::mutex>& lock);
    void Recycle(NumberChunk& chunk);
    void Fail(std::exception_ptr error);
    void RethrowFailure();
    void Stop();

    std::vector<std::unique_ptr<ChunkWorker>> workers_;
    std::vector<std::thread> threads_;
    uint64_t window_;
    uint64_t submitted_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<NumberChunk> waiting_;
    std::vector<NumberChunk> spares_;
    std::map<uint64_t, ChunkRows> finished_;  // by sequence, not yet written
    std::vector<ChunkRows> spareRows_;
    uint64_t nextToWrite_ = 0;
    bool writing_ = false;  // a worker is writing finished chunks
    bool closed_ = false;
    std::exception_ptr failure_;
};

}  // namespace kelvarin::cli
