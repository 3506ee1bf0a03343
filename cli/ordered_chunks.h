#pragma once

#include "number_chunk.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Chunks of a bulk lookup worked on by several threads, their output
// written in the order the chunks came. With one job, each chunk is worked
// on at once by the thread that hands it over, and no thread is started.
namespace kelvarin::cli {

class OrderedChunks;

// What a worker holds while it works on a chunk: the right to write, once
// every earlier chunk is written.
class WritingTurn final {
public:
    // Returns when the chunks before this one are written: from then on,
    // until the chunk is done, its worker may write.
    void Wait();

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

    // Looks up the chunk's numbers and writes their output, waiting on
    // `turn` before it writes anything.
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

    // Hands over the next chunk; waits while twice as many chunks as jobs
    // are waiting already, so that memory stays flat however long the input.
    // Rethrows what made a worker fail.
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
    void WaitForTurn(uint64_t sequence);
    void EndTurn(uint64_t sequence);
    void Recycle(NumberChunk& chunk);
    void Fail(std::exception_ptr error);
    void RethrowFailure();
    void Stop();

    std::vector<std::unique_ptr<ChunkWorker>> workers_;
    std::vector<std::thread> threads_;
    std::size_t capacity_;
    uint64_t submitted_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<NumberChunk> waiting_;
    std::vector<NumberChunk> spares_;
    uint64_t nextToWrite_ = 0;
    bool closed_ = false;
    std::exception_ptr failure_;
};

}  // namespace kelvarin::cli
