#include "ordered_chunks.h"

#include <thread>
#include <utility>

namespace kelvarin::cli {

uint64_t WritingTurn::Wait()
{
    return chunks_.WaitForTurn(sequence_);
}

void WritingTurn::Finish(ChunkRows& rows, const ChunkCounts& counts)
{
    chunks_.Complete(sequence_, rows, counts);
}

OrderedChunks::OrderedChunks(int jobs,
                             const std::function<std::unique_ptr<ChunkWorker>()>& makeWorker)
    : window_(4 * static_cast<uint64_t>(jobs))
{
    for (int job = 0; job < jobs; ++job)
        workers_.push_back(makeWorker());
}

void OrderedChunks::Run(const ChunkSource& source)
{
    std::vector<std::thread> threads;
    try {
        for (std::size_t job = 1; job < workers_.size(); ++job)
            threads.emplace_back([this, &source, job] { WorkOn(*workers_[job], source); });
    } catch (...) {
        // The workers started stop at their next chunk; this one reads none.
        Fail(std::current_exception());
    }
    WorkOn(*workers_.front(), source);
    for (std::thread& thread : threads)
        thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    if (failure_)
        std::rethrow_exception(failure_);
    if (readFailure_)
        std::rethrow_exception(readFailure_);
}

uint64_t OrderedChunks::NumbersDone()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return numbersDone_;
}

void OrderedChunks::WorkOn(ChunkWorker& worker, const ChunkSource& source)
{
    // The worker's own chunk, its room read into again and again.
    NumberChunk chunk;
    try {
        while (Read(source, chunk)) {
            WritingTurn turn(*this, chunk.sequence);
            worker.Process(chunk, turn);
            // Room grown for a line of a megabyte is given back.
            if (chunk.lines.room.size() > 2 * NumberChunk::kReadBytes)
                chunk.lines.room = std::vector<char>();
        }
    } catch (const Stopped&) {
    } catch (...) {
        Fail(std::current_exception());
    }
}

// Fills `chunk` with the next one, once the chunks read and not yet written
// leave room; false at the end of the input or after a failure.
bool OrderedChunks::Read(const ChunkSource& source, NumberChunk& chunk)
{
    const std::lock_guard<std::mutex> reading(reading_);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        written_.wait(lock, [this] { return read_ < nextToWrite_ + window_ || failure_; });
        if (failure_ || inputEnded_)
            return false;
    }
    try {
        if (!source(chunk.lines)) {
            inputEnded_ = true;
            return false;
        }
    } catch (...) {
        // The rows of what was read still go out before the error is told.
        inputEnded_ = true;
        readFailure_ = std::current_exception();
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    chunk.sequence = read_++;
    return true;
}

uint64_t OrderedChunks::WaitForTurn(uint64_t sequence)
{
    std::unique_lock<std::mutex> lock(mutex_);
    written_.wait(lock, [&] { return (nextToWrite_ == sequence && !writing_) || failure_; });
    if (failure_)
        throw Stopped{};
    return linesWritten_ + 1;
}

// Keeps the chunk's output, then writes every finished chunk that is next
// in order, unless another worker is at it: that one then writes this too.
void OrderedChunks::Complete(uint64_t sequence, ChunkRows& rows, const ChunkCounts& counts)
{
    std::unique_lock<std::mutex> lock(mutex_);
    ChunkRows kept = SpareRows();
    std::swap(kept, rows);
    numbersDone_ += counts.numbers;
    finished_.emplace(sequence, FinishedChunk{std::move(kept), counts.lines});
    if (!writing_)
        WriteReady(lock);
}

ChunkRows OrderedChunks::SpareRows()
{
    if (spareRows_.empty())
        return ChunkRows();
    ChunkRows rows = std::move(spareRows_.back());
    spareRows_.pop_back();
    return rows;
}

void OrderedChunks::WriteReady(std::unique_lock<std::mutex>& lock)
{
    writing_ = true;
    while (!finished_.empty() && finished_.begin()->first == nextToWrite_ && !failure_) {
        FinishedChunk chunk = std::move(finished_.begin()->second);
        finished_.erase(finished_.begin());
        const uint64_t firstLine = linesWritten_ + 1;
        lock.unlock();
        try {
            chunk.rows.WriteOut(firstLine);
        } catch (...) {
            lock.lock();
            writing_ = false;
            throw;
        }
        lock.lock();
        spareRows_.push_back(std::move(chunk.rows));
        linesWritten_ += chunk.lines;
        ++nextToWrite_;
        written_.notify_all();
    }
    writing_ = false;
    written_.notify_all();
}

void OrderedChunks::Fail(std::exception_ptr error)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_)
            failure_ = std::move(error);
    }
    written_.notify_all();
}

}  // namespace kelvarin::cli
